#pragma once
// Character-wise editing of UTF-8 text that never splits a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace pp {

// Characters in `s`; each byte that starts no well-formed character counts as one.
size_t Utf8CharCount(std::string_view s);

// Appends the well-formed, printable characters of `add` to `dst` while `dst` holds fewer than
// `limit` characters (0 = no limit). Ill-formed bytes and control characters are dropped.
void Utf8AppendLimited(std::string& dst, std::string_view add, size_t limit);

// Removes the last character of `s` (one byte when its end is ill-formed); nothing when empty.
void Utf8PopBack(std::string& s);

}  // namespace pp
