#include "ranking/find_me_link.h"

namespace pp {
namespace {

// Device ids are letters, digits, '_' and '-'; anything else is percent-encoded.
std::string QueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string FindMeLink(std::string_view endpoint, std::string_view deviceId) {
  size_t hostAt = 0;
  if (endpoint.starts_with("https://")) {
    hostAt = 8;
  } else if (endpoint.starts_with("http://")) {
    hostAt = 7;
  } else {
    return {};
  }
  const size_t pathAt = endpoint.find_first_of("/?#", hostAt);
  const std::string_view origin = endpoint.substr(0, pathAt);
  if (origin.size() == hostAt || deviceId.empty()) return {};
  return std::string(origin) + "/?me=" + QueryValue(deviceId) + "#me";
}

}  // namespace pp
