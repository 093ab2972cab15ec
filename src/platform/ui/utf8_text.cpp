/*
 * Counting, appending and deleting all go through one strict decoder, so they agree on where each
 * character begins and ends.
 */
#include "platform/ui/utf8_text.h"

namespace pp {
namespace {

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

size_t Utf8CharLength(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  char32_t cp = 0;
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong two-byte forms, so they are refused here and the later
  // overlong check needs no case for n == 2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  // Must precede the loop, which reads up to s[i + n - 1].
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(b)) return 0;
    // E2 82 AC starts as 0x02, becomes 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return n;
}

size_t Utf8CharCount(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    const size_t n = Utf8CharLength(s, i);
    // An ill-formed byte still advances by one, so the loop ends.
    i += n ? n : 1;
  }
  return count;
}

void Utf8AppendLimited(std::string& dst, std::string_view add, size_t limit) {
  size_t count = Utf8CharCount(dst);
  for (size_t i = 0; i < add.size() && (limit == 0 || count < limit);) {
    const size_t n = Utf8CharLength(add, i);
    if (n == 0) {
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(add[i]);
    if (n > 1 || (lead >= 0x20 && lead != 0x7F)) {
      dst.append(add.substr(i, n));
      ++count;
    }
    i += n;
  }
}

void Utf8PopBack(std::string& s) {
  if (s.empty()) return;
  // A character is at most four bytes; at most one well-formed character ends here.
  for (size_t n = 1; n <= 4 && n <= s.size(); ++n) {
    const size_t start = s.size() - n;
    // The length must equal n exactly: in "a" followed by E2 82, the "a" found at n = 3 has length
    // 1, so only the last byte goes.
    if (Utf8CharLength(s, start) == n) {
      s.erase(start);
      return;
    }
  }
  s.pop_back();
}

}  // namespace pp
