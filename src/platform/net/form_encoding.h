#pragma once
// Percent-encoding, and the application/x-www-form-urlencoded bodies built with it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pp {

// Form fields in the order they are sent; a name may repeat.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte but ASCII letters, digits and the characters in `kept`, so UTF-8
// text is encoded byte by byte.
std::string PercentEncode(std::string_view text, std::string_view kept);

// Form escaping: letters, digits and "*-._" stay, a space becomes "+", the rest is
// percent-encoded.
std::string FormEscape(std::string_view text);

// "name=value" pairs joined by "&", in the given order.
std::string FormUrlEncode(const FormFields& fields);

}  // namespace pp
