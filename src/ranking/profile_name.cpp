#include "ranking/profile_name.h"

#include "platform/ui/utf8_text.h"

namespace pp {
namespace {

// The code point of the well-formed character of `n` bytes at `s[i]`.
char32_t CodePoint(std::string_view s, size_t i, size_t n) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (n == 1) return lead;
  static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t cp = lead & kLeadMask[n];
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

bool Kept(char32_t cp) {
  if (cp == ';' || cp == 0x00AD) return false;  // a field separator; an invisible soft hyphen
  return (cp >= 0x20 && cp <= 0x7E) ||          // Basic Latin without controls and DEL
         (cp >= 0xA0 && cp <= 0x52F) ||         // Latin-1 to Latin Extended-B, IPA, Greek, Cyrillic
         (cp >= 0x1E00 && cp <= 0x1EFF) ||      // Latin Extended Additional
         (cp >= 0x2010 && cp <= 0x2027) ||      // dashes, quotes, bullets, ellipsis
         (cp >= 0x2030 && cp <= 0x205E) ||      // per mille, primes, more punctuation
         (cp >= 0x20A0 && cp <= 0x20BF);        // currency signs
}

}  // namespace

std::string ShownProfileName(std::string_view typed) {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < typed.size() && count < kProfileNameLimit;) {
    const size_t n = Utf8CharLength(typed, i);
    if (n == 0) {
      ++i;
      continue;
    }
    if (Kept(CodePoint(typed, i, n))) {
      out.append(typed.substr(i, n));
      ++count;
    }
    i += n;
  }
  return out;
}

std::string StoredProfileName(std::string_view typed) {
  const std::string shown = ShownProfileName(typed);
  const size_t first = shown.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return shown.substr(first, shown.find_last_not_of(' ') - first + 1);
}

}  // namespace pp
