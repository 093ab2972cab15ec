#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pp {

// Fills each "{{name}}" of `page` with its value (unknown names with nothing) in one pass, so
// text put in is never scanned again.
std::string FillTemplate(std::string_view page,
                         const std::map<std::string_view, std::string>& values);

}  // namespace pp
