#pragma once

// A name is searched by its CaseFold (platform/unicode/utf8.h), so "ÉLAN", "élan" and
// "e\u0301lan" all fold to one text.
#include <string>
#include <string_view>

#include "platform/unicode/utf8.h"

namespace pp {

// The first text after every text that starts with `prefix` (in byte order, which for UTF-8 is
// code point order): `prefix` followed by U+10FFFF, the highest code point. A prefix search is
// then the range [prefix, PrefixEnd(prefix)).
std::string PrefixEnd(std::string_view prefix);

}  // namespace pp
