#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr;

namespace pp {

// An IPv4 or IPv6 address. An IPv4-mapped IPv6 address is held as its IPv4 address, so a client
// counts the same whichever socket family it came through.
struct IpAddress {
  bool v4 = true;
  std::array<unsigned char, 16> bytes{};  // IPv4: the first 4

  static std::optional<IpAddress> FromSocket(const sockaddr* address);
  // "192.0.2.1", "2001:db8::1", with or without a port ("192.0.2.1:80", "[2001:db8::1]:80").
  static std::optional<IpAddress> Parse(std::string_view text);
  std::string Text() const;
  // The key of per-client limits: an IPv4 address, or the /64 of an IPv6 one (the block one
  // subscriber usually holds).
  std::string ClientKey() const;
};

// "10.0.0.0/8", "2001:db8::/32", or one address ("127.0.0.1" is 127.0.0.1/32).
struct IpNetwork {
  IpAddress base;
  int prefix = 32;

  static std::optional<IpNetwork> Parse(std::string_view text);
  bool Contains(const IpAddress& address) const;
};

// The reverse proxies whose word on the client's address is taken.
class TrustedProxies {
 public:
  enum class Header { kXForwardedFor, kForwarded };

  TrustedProxies() = default;
  TrustedProxies(std::vector<IpNetwork> networks, Header header)
      : networks_(std::move(networks)), header_(header) {}

  bool empty() const { return networks_.empty(); }
  Header header() const { return header_; }
  void SetHeader(Header header) { header_ = header; }
  bool Trusts(const IpAddress& address) const;

  // The client behind `peer`. Only a trusted peer is asked: the hops of its header (all lines of
  // it joined by commas, in order) are read from the right, past every trusted proxy, and the
  // first other address is the client. A hop that is no address (a forged or hidden one) stops
  // the walk at the proxy that reported it. Any other peer is the client itself.
  IpAddress ClientOf(const IpAddress& peer, std::string_view headerValue) const;

 private:
  std::vector<IpNetwork> networks_;
  Header header_ = Header::kXForwardedFor;
};

// The addresses of a Forwarded header's `for=` parameters, in order; "" for a hop without one.
std::vector<std::string> ForwardedForHops(std::string_view forwarded);

}  // namespace pp
