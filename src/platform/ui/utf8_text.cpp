/*
 * Edits UTF-8 strings by whole characters on top of DecodeUtf8, whose length is 1 even for an
 * ill-formed byte, so the loops always advance.
 */
#include "platform/ui/utf8_text.h"

#include "platform/unicode/utf8.h"

namespace pp {

size_t Utf8CharCount(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++count) i += DecodeUtf8(s, i).length;
  return count;
}

void Utf8AppendLimited(std::string& dst, std::string_view add, size_t limit) {
  size_t count = Utf8CharCount(dst);
  for (size_t i = 0; i < add.size() && (limit == 0 || count < limit);) {
    const Utf8Char c = DecodeUtf8(add, i);
    const bool control = c.codePoint < 0x20 || c.codePoint == 0x7F;
    if (c.wellFormed && !control) {
      dst.append(add.substr(i, c.length));
      ++count;
    }
    i += c.length;
  }
}

void Utf8PopBack(std::string& s) {
  if (s.empty()) return;
  // A character is at most four bytes; at most one well-formed character ends here.
  for (size_t n = 1; n <= 4 && n <= s.size(); ++n) {
    const size_t start = s.size() - n;
    // The length must reach exactly to the end: for "aé", n = 1 meets a continuation byte and
    // gives 0, then n = 2 matches and "a" remains.
    if (Utf8CharLength(s, start) == n) {
      s.erase(start);
      return;
    }
  }
  s.pop_back();
}

}  // namespace pp
