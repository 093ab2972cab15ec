#pragma once
// Whole numbers typed on the command line or in driver scripts: decimal digits with an optional
// leading minus, nothing else, and never cut down to fit.
#include <charconv>
#include <string>

namespace pp {

// True when `text` is written as a whole number, whatever its size.
inline bool LooksWhole(const std::string& text) {
  size_t sign = text.starts_with("-") ? 1 : 0;
  return text.size() > sign && text.find_first_not_of("0123456789", sign) == std::string::npos;
}

// Reads `text` as a number from `min` to `max`; returns what is wrong (to follow the name of
// the option or command), empty when `out` holds the number.
template <class T>
std::string ParseWhole(const std::string& text, T min, T max, T& out) {
  const std::string range = "from " + std::to_string(min) + " to " + std::to_string(max);
  if (!LooksWhole(text)) return "needs a whole number " + range + ", got '" + text + "'";
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end || value < min || value > max)
    return text + " is out of range (" + range + ")";
  out = value;
  return "";
}

}  // namespace pp
