#include "server/html_template.h"

namespace pp {

std::string FillTemplate(std::string_view page,
                         const std::map<std::string_view, std::string>& values) {
  std::string out;
  out.reserve(page.size() + 4096);
  for (std::size_t at = 0;;) {
    const std::size_t open = page.find("{{", at);
    const std::size_t close = open == std::string_view::npos ? open : page.find("}}", open);
    if (close == std::string_view::npos) return out.append(page.substr(at));
    out.append(page.substr(at, open - at));
    const auto value = values.find(page.substr(open + 2, close - open - 2));
    if (value != values.end()) out.append(value->second);
    at = close + 2;
  }
}

}  // namespace pp
