// Client addresses: parsing, networks, and the client behind a trusted reverse proxy.
#include "server/client_address.h"

#include <gtest/gtest.h>

namespace pp {
namespace {

IpAddress Address(const std::string& text) {
  const auto address = IpAddress::Parse(text);
  EXPECT_TRUE(address) << text;
  return address.value_or(IpAddress{});
}

TEST(IpAddress, ParsesAddressesWithOrWithoutPortsAndRefusesTheRest) {
  const std::vector<std::pair<std::string, std::string>> good = {
      {"192.0.2.1", "192.0.2.1"},           {" 192.0.2.1:8080 ", "192.0.2.1"},
      {"2001:db8::1", "2001:db8::1"},       {"[2001:db8::1]", "2001:db8::1"},
      {"[2001:db8::1]:443", "2001:db8::1"}, {"::ffff:198.51.100.9", "198.51.100.9"},
  };
  for (const auto& [text, canonical] : good) EXPECT_EQ(Address(text).Text(), canonical) << text;
  for (const std::string bad :
       {"", "unknown", "_hidden", "192.0.2", "192.0.2.1:99999", "192.0.2.1:", "[192.0.2.1]",
        "[2001:db8::1", "[2001:db8::1]x", "2001:db8::1:port", "1.2.3.4.5", "192.0.2.1/24"}) {
    EXPECT_FALSE(IpAddress::Parse(bad)) << bad;
  }
  // Limits count IPv4 addresses one by one and IPv6 ones by /64.
  EXPECT_NE(Address("192.0.2.1").ClientKey(), Address("192.0.2.2").ClientKey());
  EXPECT_EQ(Address("192.0.2.1").ClientKey(), Address("::ffff:192.0.2.1").ClientKey());
  EXPECT_EQ(Address("2001:db8:0:1::1").ClientKey(), Address("2001:db8:0:1:ffff::9").ClientKey());
  EXPECT_NE(Address("2001:db8:0:1::1").ClientKey(), Address("2001:db8:0:2::1").ClientKey());
}

TEST(IpNetwork, ContainsExactlyTheAddressesOfItsPrefix) {
  struct Case {
    std::string network, address;
    bool inside;
  };
  const std::vector<Case> cases = {
      {"10.0.0.0/8", "10.255.1.2", true},
      {"10.0.0.0/8", "11.0.0.1", false},
      {"172.16.0.0/12", "172.31.255.255", true},
      {"172.16.0.0/12", "172.32.0.0", false},
      {"192.0.2.7", "192.0.2.7", true},
      {"192.0.2.7", "192.0.2.8", false},
      {"0.0.0.0/0", "203.0.113.1", true},
      {"0.0.0.0/0", "2001:db8::1", false},
      {"2001:db8::/32", "2001:db8:ffff::1", true},
      {"2001:db8::/33", "2001:db8:8000::1", false},
      {"::1", "::1", true},
      {"::/0", "10.0.0.1", false},
  };
  for (const Case& c : cases) {
    const auto network = IpNetwork::Parse(c.network);
    ASSERT_TRUE(network) << c.network;
    EXPECT_EQ(network->Contains(Address(c.address)), c.inside) << c.network << " " << c.address;
  }
  for (const std::string bad : {"10.0.0.0/33", "::/129", "10.0.0.0/", "10.0.0.0/x", "nginx", ""}) {
    EXPECT_FALSE(IpNetwork::Parse(bad)) << bad;
  }
}

TEST(TrustedProxies, TakeTheRightmostUntrustedHopOnlyFromATrustedPeer) {
  std::vector<IpNetwork> networks = {*IpNetwork::Parse("10.0.0.0/8"), *IpNetwork::Parse("::1")};
  const TrustedProxies xff(networks, TrustedProxies::Header::kXForwardedFor);
  const TrustedProxies forwarded(networks, TrustedProxies::Header::kForwarded);
  struct Case {
    const TrustedProxies* proxies;
    std::string peer, header, client;
  };
  const std::vector<Case> cases = {
      // The client a proxy adds, also past a chain of trusted proxies.
      {&xff, "10.0.0.5", "203.0.113.9", "203.0.113.9"},
      {&xff, "10.0.0.5", "203.0.113.9, 10.1.1.1,10.2.2.2", "203.0.113.9"},
      {&xff, "::1", "2001:db8::7", "2001:db8::7"},
      // What the client wrote itself stands left of what the proxy added: it gains nothing.
      {&xff, "10.0.0.5", "198.51.100.1, 203.0.113.9", "203.0.113.9"},
      {&xff, "10.0.0.5", "10.9.9.9, 203.0.113.9", "203.0.113.9"},
      // No header, or a hop that is no address: the proxy that reported it counts.
      {&xff, "10.0.0.5", "", "10.0.0.5"},
      {&xff, "10.0.0.5", "garbage", "10.0.0.5"},
      {&xff, "10.0.0.5", "203.0.113.9, unknown, 10.1.1.1", "10.1.1.1"},
      // Every hop trusted: the leftmost.
      {&xff, "10.0.0.5", "10.3.3.3, 10.1.1.1", "10.3.3.3"},
      // A peer that is no trusted proxy is the client whatever it sends.
      {&xff, "198.51.100.20", "203.0.113.9", "198.51.100.20"},
      {&xff, "11.0.0.1", "10.0.0.5", "11.0.0.1"},
      // Forwarded: the for= of each element, quoted IPv6 with a port, other parameters ignored.
      {&forwarded, "10.0.0.5", "for=192.0.2.60;proto=https;by=10.0.0.5", "192.0.2.60"},
      {&forwarded, "10.0.0.5", "for=198.51.100.1, For=\"[2001:db8:cafe::17]:4711\"",
       "2001:db8:cafe::17"},
      {&forwarded, "10.0.0.5", "for=203.0.113.9, for=10.1.1.1", "203.0.113.9"},
      {&forwarded, "10.0.0.5", "for=_hidden", "10.0.0.5"},
      {&forwarded, "10.0.0.5", "proto=https", "10.0.0.5"},
      {&forwarded, "198.51.100.20", "for=203.0.113.9", "198.51.100.20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.proxies->ClientOf(Address(c.peer), c.header).Text(), c.client)
        << c.peer << " sending " << c.header;
  }
}

}  // namespace
}  // namespace pp
