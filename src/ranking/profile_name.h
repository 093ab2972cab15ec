#pragma once
// The player's name as the profile editor takes it: only characters that the score server keeps
// and the game's font draws, at most 16 of them, so the name shown is the name stored and sent
// back by the server.
#include <cstddef>
#include <string>
#include <string_view>

namespace pp {

inline constexpr size_t kProfileNameLimit = 16;

// `typed` without ill-formed bytes, the characters the server removes (";", control characters,
// line and paragraph separators, direction overrides, byte-order marks) and characters outside
// the scripts the font draws (Latin, Greek, Cyrillic, common punctuation and currency), cut to
// 16 characters. Spaces stay where they are: the player may still be typing.
std::string ShownProfileName(std::string_view typed);

// The name to store: ShownProfileName without surrounding spaces. Empty when nothing is left,
// in which case the editor keeps the previous name.
std::string StoredProfileName(std::string_view typed);

}  // namespace pp
