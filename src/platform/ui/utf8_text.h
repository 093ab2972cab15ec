#pragma once
// Character-wise editing of UTF-8 text that never splits a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace pp {

// Bytes of the well-formed character starting at `s[i]`, or 0 when none starts there (a stray
// continuation byte, a truncated or overlong sequence, a surrogate, a code point past U+10FFFF).
size_t Utf8CharLength(std::string_view s, size_t i);

// Characters in `s`; each byte that starts no well-formed character counts as one.
size_t Utf8CharCount(std::string_view s);

// Appends the well-formed, printable characters of `add` to `dst` while `dst` holds fewer than
// `limit` characters (0 = no limit). Ill-formed bytes and control characters are dropped.
void Utf8AppendLimited(std::string& dst, std::string_view add, size_t limit);

// Removes the last character of `s` (one byte when its end is ill-formed); nothing when empty.
void Utf8PopBack(std::string& s);

}  // namespace pp
