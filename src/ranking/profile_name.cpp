#include "ranking/profile_name.h"

#include "platform/unicode/utf8.h"

namespace pp {
namespace {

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
    const Utf8Char c = DecodeUtf8(typed, i);
    if (c.wellFormed && Kept(c.codePoint)) {
      out.append(typed.substr(i, c.length));
      ++count;
    }
    i += c.length;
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
