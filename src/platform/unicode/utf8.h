#pragma once
// Reading, writing and folding UTF-8, shared by the engine and the score server. Every reader
// takes a byte that starts no well-formed character (a stray continuation byte, a truncated or
// overlong sequence, a surrogate, a code point past U+10FFFF) as one ill-formed byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace pp {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read from UTF-8 text.
struct Utf8Char {
  char32_t codePoint = kReplacementCharacter;  // kReplacementCharacter for an ill-formed byte
  size_t length = 0;                           // bytes read: 1 for an ill-formed byte
  bool wellFormed = false;
};

// The character starting at `s[i]`; `i` must be inside `s`.
Utf8Char DecodeUtf8(std::string_view s, size_t i);

// Bytes of the well-formed character starting at `s[i]`, or 0 when none starts there.
size_t Utf8CharLength(std::string_view s, size_t i);

// Appends the UTF-8 bytes of `cp` (kReplacementCharacter's for a surrogate or past U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// `s` with each ill-formed byte replaced by U+FFFD.
std::string ValidUtf8(std::string_view s);

// The NFKC case fold of `s` (ill-formed bytes read as U+FFFD): compatibility forms composed,
// case folded and default-ignorable characters dropped, so that texts a reader takes for the same
// word ("Straße", "STRASSE", "ｓｔｒａｓｓｅ") compare equal.
std::string CaseFold(std::string_view s);

}  // namespace pp
