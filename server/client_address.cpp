/*
 * Parses textual and socket addresses into one form and uses it to find which client stands behind
 * a chain of proxies. Text input ends in ParseBare, which also folds IPv4-mapped addresses into
 * IPv4, so comparisons need not know how an address arrived. TrustedProxies checks the peer
 * against its networks, and only for a trusted one splits the header into hops and walks them from
 * the right.
 */
#include "server/client_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "server/header_text.h"

namespace pp {
namespace {

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. The views point into
// `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(TrimBlanks(text.substr(start, end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool IsPort(std::string_view digits) {
  int port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  return error == std::errc() && end == digits.data() + digits.size() && port >= 0 && port <= 65535;
}

std::optional<IpAddress> ParseBare(std::string_view text) {
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
  // inet_pton needs a terminated string, which a view does not promise.
  const std::string copy(text);
  IpAddress address;
  if (inet_pton(AF_INET, copy.c_str(), address.bytes.data()) == 1) return address;
  in6_addr in6{};
  if (inet_pton(AF_INET6, copy.c_str(), &in6) != 1) return std::nullopt;
  if (IN6_IS_ADDR_V4MAPPED(&in6)) {
    std::memcpy(address.bytes.data(), in6.s6_addr + 12, 4);
    return address;
  }
  address.v4 = false;
  std::memcpy(address.bytes.data(), in6.s6_addr, 16);
  return address;
}

}  // namespace

std::optional<IpAddress> IpAddress::FromSocket(const sockaddr* address) {
  if (address == nullptr) return std::nullopt;
  // For any other socket family the text stays empty and ParseBare returns nothing.
  char text[INET6_ADDRSTRLEN] = "";
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
              sizeof text);
  }
  return ParseBare(text);
}

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
  text = TrimBlanks(text);
  if (text.starts_with('[')) {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(close + 1);
    // After the bracket comes either nothing or a colon with a valid port; the port is checked and
    // then dropped.
    if (!rest.empty() && !(rest.front() == ':' && IsPort(rest.substr(1)))) return std::nullopt;
    auto address = ParseBare(text.substr(1, close - 1));
    if (address && address->v4) return std::nullopt;  // brackets hold IPv6 only
    return address;
  }
  // One colon: an IPv4 address with its port; more: a bare IPv6 address.
  if (const size_t colon = text.find(':');
      colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
    if (!IsPort(text.substr(colon + 1))) return std::nullopt;
    auto address = ParseBare(text.substr(0, colon));
    if (address && !address->v4) return std::nullopt;
    return address;
  }
  return ParseBare(text);
}

std::string IpAddress::Text() const {
  char text[INET6_ADDRSTRLEN] = "";
  inet_ntop(v4 ? AF_INET : AF_INET6, bytes.data(), text, sizeof text);
  return text;
}

std::string IpAddress::ClientKey() const {
  const char* raw = reinterpret_cast<const char*>(bytes.data());
  // The leading "4" or "6" keeps the families apart. The key is raw bytes, 5 or 9 of them, and not
  // printable text.
  return v4 ? std::string("4", 1) + std::string(raw, 4) : std::string("6", 1) + std::string(raw, 8);
}

std::optional<IpNetwork> IpNetwork::Parse(std::string_view text) {
  const size_t slash = text.find('/');
  const auto base = ParseBare(text.substr(0, slash));
  if (!base) return std::nullopt;
  // Without a slash the prefix covers the full address, so the network holds just that one.
  IpNetwork network{*base, base->v4 ? 32 : 128};
  if (slash != std::string_view::npos) {
    const std::string_view digits = text.substr(slash + 1);
    int prefix = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
    if (error != std::errc() || end != digits.data() + digits.size() || prefix < 0 ||
        prefix > (base->v4 ? 32 : 128)) {
      return std::nullopt;
    }
    network.prefix = prefix;
  }
  return network;
}

bool IpNetwork::Contains(const IpAddress& address) const {
  if (address.v4 != base.v4) return false;
  const int whole = prefix / 8;
  if (!std::equal(base.bytes.begin(), base.bytes.begin() + whole, address.bytes.begin())) {
    return false;
  }
  const int bits = prefix % 8;
  // This return also keeps a /128 from indexing bytes[16], past the end of the array.
  if (bits == 0) return true;
  const auto mask = static_cast<unsigned char>(0xFF << (8 - bits));
  return (base.bytes[whole] & mask) == (address.bytes[whole] & mask);
}

bool TrustedProxies::Trusts(const IpAddress& address) const {
  return std::any_of(networks_.begin(), networks_.end(),
                     [&address](const IpNetwork& network) { return network.Contains(address); });
}

IpAddress TrustedProxies::ClientOf(const IpAddress& peer, std::string_view headerValue) const {
  if (!Trusts(peer) || TrimBlanks(headerValue).empty()) return peer;
  std::vector<std::string> hops;
  if (header_ == Header::kForwarded) {
    hops = ForwardedForHops(headerValue);
  } else {
    for (const std::string_view hop : Split(headerValue, ',')) hops.emplace_back(hop);
  }
  IpAddress client = peer;
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    const auto address = IpAddress::Parse(*hop);
    if (!address) break;
    client = *address;
    if (!Trusts(client)) break;
  }
  return client;
}

std::vector<std::string> ForwardedForHops(std::string_view forwarded) {
  std::vector<std::string> hops;
  for (const std::string_view element : Split(forwarded, ',')) {
    std::string hop;
    for (const std::string_view pair : Split(element, ';')) {
      // The parameter name is matched in any letter case, so "For=" counts too.
      if (pair.size() < 4 || !std::equal(pair.begin(), pair.begin() + 4, "for=",
                                         [](char a, char b) { return std::tolower(a) == b; })) {
        continue;
      }
      std::string_view value = pair.substr(4);
      // Quotes are stripped here, brackets and port later by IpAddress::Parse: "[2001:db8::1]:80"
      // in quotes yields 2001:db8::1.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      hop = value;
    }
    // An element without `for=` still adds an empty hop; it fails to parse and so ends the walk in
    // ClientOf rather than being skipped.
    hops.push_back(hop);
  }
  return hops;
}

}  // namespace pp
