// The server behind a reverse proxy: the client address a trusted proxy names counts for the
// rate limit, the per-address cap and the access log; from any other peer the headers count
// for nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "nginx_proxy.h"
#include "raw_connection.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

int PostAs(const ServerProcess& server, const httplib::Headers& headers, const std::string& id,
           int score) {
  httplib::Client client("127.0.0.1", server.port());
  const auto result = client.Post(kApi + "PostScore.php", headers, PostForm(id, score));
  return result ? result->status : -1;
}

const std::vector<std::string> kTightRate = {"--post-rate", "0.01", "--post-burst", "2"};

TEST(ScoreServerProxy, ClientsBehindATrustedProxyAreLimitedApart) {
  TempDir dir;
  std::vector<std::string> args = {"--access-log", (dir / "access.log").string(), "--trusted-proxy",
                                   "127.0.0.0/8"};
  args.insert(args.end(), kTightRate.begin(), kTightRate.end());
  ServerProcess server(dir / "data", args);
  const httplib::Headers a = {{"X-Forwarded-For", "203.0.113.1"}};
  // A client that forges hops of its own: the proxy appends the address it saw, which counts.
  const httplib::Headers aForging = {{"X-Forwarded-For", "198.51.100.77, 203.0.113.1"}};
  const httplib::Headers b = {{"X-Forwarded-For", "203.0.113.2"}};
  EXPECT_EQ(PostAs(server, a, "a", 1), 200);
  EXPECT_EQ(PostAs(server, aForging, "a", 2), 200);
  EXPECT_EQ(PostAs(server, a, "a", 3), 429);
  EXPECT_EQ(PostAs(server, aForging, "a", 4), 429);
  EXPECT_EQ(PostAs(server, b, "b", 1), 200);
  EXPECT_EQ(PostAs(server, b, "b", 2), 200);
  EXPECT_EQ(PostAs(server, b, "b", 3), 429);
  // Several header lines are one list: the last line's last hop is the one the proxy added.
  EXPECT_EQ(PostAs(server, {{"X-Forwarded-For", "203.0.113.3"}, {"X-Forwarded-For", "203.0.113.1"}},
                   "a", 5),
            429);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
  const std::string log = ReadFile(dir / "access.log");
  EXPECT_NE(log.find(" 203.0.113.1 \"POST "), std::string::npos) << log;
  EXPECT_NE(log.find(" 203.0.113.2 \"POST "), std::string::npos) << log;
  EXPECT_EQ(log.find("198.51.100.77"), std::string::npos) << log;
  EXPECT_EQ(log.find(" 127.0.0.1 "), std::string::npos) << log;
}

TEST(ScoreServerProxy, ForwardingHeadersFromAnyOtherPeerAreIgnored) {
  struct Case {
    std::vector<std::string> proxyArgs;
    httplib::Headers first, second;
  };
  const std::vector<Case> cases = {
      // No trusted proxy at all.
      {{}, {{"X-Forwarded-For", "203.0.113.1"}}, {{"X-Forwarded-For", "203.0.113.2"}}},
      // A trusted proxy elsewhere: loopback is an ordinary client.
      {{"--trusted-proxy", "10.0.0.0/8"},
       {{"X-Forwarded-For", "203.0.113.1"}},
       {{"X-Forwarded-For", "203.0.113.2"}}},
      // The trusted proxy's header is X-Forwarded-For: a Forwarded header is the client's own.
      {{"--trusted-proxy", "127.0.0.1"},
       {{"Forwarded", "for=203.0.113.1"}},
       {{"Forwarded", "for=203.0.113.2"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> args = {"--access-log", "off"};
    args.insert(args.end(), c.proxyArgs.begin(), c.proxyArgs.end());
    args.insert(args.end(), kTightRate.begin(), kTightRate.end());
    ServerProcess server(dir / "data", args);
    EXPECT_EQ(PostAs(server, c.first, "a", 1), 200);
    EXPECT_EQ(PostAs(server, c.second, "b", 1), 200);
    EXPECT_EQ(PostAs(server, c.second, "c", 1), 429)
        << (c.proxyArgs.empty() ? "no proxy" : c.proxyArgs[1]);
  }
}

TEST(ScoreServerProxy, ForwardedHeaderCountsWhenChosen) {
  TempDir dir;
  std::vector<std::string> args = {"--access-log",       "off",      "--trusted-proxy", "127.0.0.1",
                                   "--forwarded-header", "forwarded"};
  args.insert(args.end(), kTightRate.begin(), kTightRate.end());
  ServerProcess server(dir / "data", args);
  const httplib::Headers a = {{"Forwarded", "for=\"[2001:db8::1]:4711\";proto=https"}};
  const httplib::Headers b = {{"Forwarded", "for=192.0.2.9"}, {"X-Forwarded-For", "2001:db8::1"}};
  EXPECT_EQ(PostAs(server, a, "a", 1), 200);
  EXPECT_EQ(PostAs(server, a, "a", 2), 200);
  EXPECT_EQ(PostAs(server, a, "a", 3), 429);
  EXPECT_EQ(PostAs(server, b, "b", 1), 200);
}

// A held request: its headers are in, its body never comes.
std::unique_ptr<RawConnection> Hold(const ServerProcess& server, const std::string& client) {
  auto raw = std::make_unique<RawConnection>(server.port());
  EXPECT_TRUE(raw->Send("POST " + kApi +
                        "GetMyScore.php HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + client +
                        "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                        "Content-Length: 100\r\n\r\n"));
  return raw;
}

TEST(ScoreServerProxy, PerAddressCapCountsForwardedRequestsAndSparesTheProxy) {
  TempDir dir;
  // The held requests must outlast the wait below, never meeting the request deadline.
  ServerProcess server(dir / "data",
                       {"--access-log", "off", "--trusted-proxy", "127.0.0.1",
                        "--max-connections-per-address", "2", "--request-deadline", "120"});
  // More connections from the proxy than the cap, two of them holding requests of one client.
  std::vector<std::unique_ptr<RawConnection>> held;
  held.push_back(Hold(server, "203.0.113.1"));
  held.push_back(Hold(server, "203.0.113.1"));
  held.push_back(Hold(server, "203.0.113.2"));
  httplib::Client client("127.0.0.1", server.port());
  // The held requests count once the server has read their headers: waited for, not timed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const auto refused = client.Post(kApi + "GetMyScore.php", {{"X-Forwarded-For", "203.0.113.1"}},
                                     "idDevice=a", "application/x-www-form-urlencoded");
    ASSERT_TRUE(refused);
    if (refused->status == 429) {
      EXPECT_EQ(refused->body, "Error: too many requests in flight");
      break;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), deadline)
        << "the third request of one client was never refused";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto other = client.Post(kApi + "GetMyScore.php", {{"X-Forwarded-For", "203.0.113.2"}},
                                 "idDevice=a", "application/x-www-form-urlencoded");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 200);
  held.clear();
  // Once its requests end the client is served again.
  const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const auto served = client.Post(kApi + "GetMyScore.php", {{"X-Forwarded-For", "203.0.113.1"}},
                                    "idDevice=a", "application/x-www-form-urlencoded");
    ASSERT_TRUE(served);
    if (served->status == 200) break;
    ASSERT_LT(std::chrono::steady_clock::now(), again);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(ScoreServerProxy, PerAddressCapStillHoldsForPeersThatAreNoProxy) {
  TempDir dir;
  // Loopback over IPv4 is no proxy here.
  ServerProcess server(dir / "data", {"--access-log", "off", "--trusted-proxy", "::1",
                                      "--max-connections-per-address", "2"});
  RawConnection first(server.port());
  RawConnection second(server.port());
  ASSERT_TRUE(first.connected() && second.connected());
  // Both are counted once the server has seen them: a request on each is answered.
  for (const RawConnection* raw : {&first, &second}) {
    ASSERT_TRUE(raw->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_NE(raw->ReadUntil("ok\n").find("200 OK"), std::string::npos);
  }
  httplib::Client client("127.0.0.1", server.port());
  const auto third = client.Get("/healthz");
  EXPECT_FALSE(third && third->status == 200) << "a third connection was served";
  // Over the cap: answered 503 with Retry-After and closed, never served.
  RawConnection refused(server.port());
  refused.Send("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  const std::string answer = refused.ReadAll();
  EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
  EXPECT_NE(answer.find("503"), std::string::npos) << answer;
  EXPECT_NE(answer.find("Retry-After"), std::string::npos) << answer;
}

std::string PostRequest(const std::string& id, int score, const std::string& extraHeaders = "") {
  const std::string body =
      "idDevice=" + id + "&name=N&score=" + std::to_string(score) + "&weapon=0&indexAvatar=0";
  return "POST " + kApi + "PostScore.php HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n" +
         extraHeaders + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The server as usually run: nginx terminates TLS in front of it on the same machine.
TEST(ScoreServerProxy, BehindNginxEachClientHasItsOwnLimitAndForgingGainsNothing) {
  if (!NginxProxy::Installed()) GTEST_SKIP() << "nginx (Debian's package) or openssl missing";
  TempDir dir;
  std::vector<std::string> args = {"--access-log", (dir / "access.log").string(), "--trusted-proxy",
                                   "127.0.0.1"};
  args.insert(args.end(), kTightRate.begin(), kTightRate.end());
  ServerProcess server(dir / "data", args);
  NginxProxy nginx(dir / "nginx", server.port());
  const int tls = nginx.port();

  // Two players behind the proxy, each with the burst of 2 to itself.
  EXPECT_EQ(RequestFrom("127.0.0.2", tls, true, PostRequest("a", 1)), 200) << nginx.ErrorLog();
  EXPECT_EQ(RequestFrom("127.0.0.2", tls, true, PostRequest("a", 2)), 200);
  EXPECT_EQ(RequestFrom("127.0.0.2", tls, true, PostRequest("a", 3)), 429);
  // A forged X-Forwarded-For through the proxy: nginx appends the address it saw.
  EXPECT_EQ(
      RequestFrom("127.0.0.2", tls, true, PostRequest("a", 4, "X-Forwarded-For: 198.51.100.1\r\n")),
      429);
  EXPECT_EQ(RequestFrom("127.0.0.3", tls, true, PostRequest("b", 1)), 200);
  EXPECT_EQ(RequestFrom("127.0.0.3", tls, true, PostRequest("b", 2)), 200);
  EXPECT_EQ(RequestFrom("127.0.0.3", tls, true, PostRequest("b", 3)), 429);

  // Straight to the server, past the proxy, a new forged address each time gains nothing.
  for (int i = 0; i < 2; ++i) {
    const std::string forged = "X-Forwarded-For: 198.51.100." + std::to_string(10 + i) + "\r\n";
    EXPECT_EQ(RequestFrom("127.0.0.4", server.port(), false, PostRequest("c", i, forged)), 200);
  }
  EXPECT_EQ(RequestFrom("127.0.0.4", server.port(), false,
                        PostRequest("c", 9, "X-Forwarded-For: 198.51.100.99\r\n")),
            429);
  EXPECT_EQ(server.Ask("GetScore.php", {{"limit", "10"}}),
            "1;N;2;0;0;a\n1;N;2;0;0;b\n3;N;1;0;0;c\n");

  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
  const std::string log = ReadFile(dir / "access.log");
  for (const char* client : {" 127.0.0.2 \"POST ", " 127.0.0.3 \"POST ", " 127.0.0.4 \"POST "}) {
    EXPECT_NE(log.find(client), std::string::npos) << client << "\n" << log;
  }
  EXPECT_EQ(log.find("198.51.100."), std::string::npos) << log;
}

}  // namespace
}  // namespace pp::test
