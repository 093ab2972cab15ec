/*
 * Cuts a server address down to its scheme and host and appends the escaped device id as a query.
 */
#include "ranking/find_me_link.h"

#include "platform/net/form_encoding.h"

namespace pp {

// Device ids are letters, digits, '_' and '-'; anything else is percent-encoded.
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
  return std::string(origin) + "/?me=" + PercentEncode(deviceId, "_-") + "#me";
}

}  // namespace pp
