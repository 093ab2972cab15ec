#pragma once

#include <string>
#include <string_view>

namespace pp {

// The form a name is searched by: Unicode case folding after compatibility decomposition, then
// composed again, so "ÉLAN", "élan" and "e\u0301lan" all fold to one text. Names are stored
// clean (valid UTF-8); text that utf8proc cannot read is returned unchanged.
std::string CaseFold(std::string_view text);

// The first text after every text that starts with `prefix` (in byte order, which for UTF-8 is
// code point order): `prefix` followed by U+10FFFF, the highest code point. A prefix search is
// then the range [prefix, PrefixEnd(prefix)).
std::string PrefixEnd(std::string_view prefix);

}  // namespace pp
