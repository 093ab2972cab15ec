// Slow clients from many addresses against the real pulp-scores process, in a network namespace
// of the test's own whose loopback carries as many addresses as the clients need: about 17
// addresses, each with fewer connections than the per-address cap, together hold more than the
// server's maximum, and everyone else must still be served.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "raw_connection.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string SlowAddress(int i) {
  return "10.77.0." + std::to_string(1 + i);
}
std::string OtherAddress(int i) {
  return "10.77.1." + std::to_string(1 + i);
}

// Runs `body` on a thread of its own that has entered a new network namespace, with loopback up
// and 10.77.0.1.. and 10.77.1.1.. on it (so sockets, and processes started, on that thread see
// only it). False, with the reason, where the machine does not allow a namespace (no
// CAP_NET_ADMIN) or its addresses cannot be set.
bool InNetworkNamespace(int slowAddresses, int otherAddresses, const std::function<void()>& body,
                        std::string* why) {
  bool ran = false;
  std::thread([&] {
    if (unshare(CLONE_NEWNET) != 0) {
      *why = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
      return;
    }
    std::string script = "link set lo up\n";
    for (int i = 0; i < slowAddresses; ++i) script += "addr add " + SlowAddress(i) + "/32 dev lo\n";
    for (int i = 0; i < otherAddresses; ++i)
      script += "addr add " + OtherAddress(i) + "/32 dev lo\n";
    FILE* ip = popen("ip -batch - 2>&1", "w");
    if (!ip || std::fputs(script.c_str(), ip) < 0 || pclose(ip) != 0) {
      *why = "ip could not bring up loopback and its addresses in the namespace";
      return;
    }
    ran = true;
    body();
  }).join();
  return ran;
}

TEST(ScoreServerManyAddresses, SlowClientsFromSeventeenAddressesKeepNobodyElseOut) {
  constexpr int kSlowAddresses = 17, kPerAddress = 62, kOthers = 4, kOtherRequests = 10;
  constexpr int kMax = 1024;
  std::string why;
  const bool ran = InNetworkNamespace(
      kSlowAddresses, kOthers,
      [&] {
        TempDir dir;
        // Timeouts far above the test's length: only making room for newcomers frees a place.
        ServerProcess server(dir / "data",
                             {"--access-log", "off", "--threads", "2", "--read-timeout", "60",
                              "--request-deadline", "60", "--max-connections", std::to_string(kMax),
                              "--max-connections-per-address", "64"});
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int a = 0; a < kSlowAddresses; ++a) {
          for (int i = 0; i < kPerAddress; ++i) {
            slow.push_back(std::make_unique<RawConnection>(server.port(), SlowAddress(a)));
            ASSERT_TRUE(slow.back()->connected()) << SlowAddress(a);
            ASSERT_TRUE(slow.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: "));
          }
        }
        // The slow clients trickle a byte each in turn while the others ask.
        std::atomic<bool> done = false;
        std::thread trickle([&] {
          while (!done) {
            for (const auto& c : slow) c->Send("a");
            std::this_thread::sleep_for(200ms);
          }
        });
        Clock::duration slowest{};
        int served = 0;
        for (int r = 0; r < kOtherRequests; ++r) {
          for (int o = 0; o < kOthers; ++o) {
            const auto start = Clock::now();
            RawConnection other(server.port(), OtherAddress(o));
            if (!other.Send("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")) {
              ADD_FAILURE() << OtherAddress(o) << " could not connect and send";
              continue;
            }
            const std::string answer = other.ReadAll();
            slowest = std::max(slowest, Clock::now() - start);
            served += answer.starts_with("HTTP/1.1 200") && answer.ends_with("\r\n\r\nok\n");
            EXPECT_TRUE(answer.ends_with("\r\n\r\nok\n")) << OtherAddress(o) << ": " << answer;
          }
        }
        done = true;
        trickle.join();
        EXPECT_EQ(served, kOthers * kOtherRequests);
        EXPECT_LT(slowest, 5s) << "a newcomer waited for the slow clients (they hold on for 60 s)";
        // The server held its maximum: it closed only as many slow clients as it had to.
        int open = 0;
        for (const auto& c : slow) {
          bool closed = false;
          const std::string answer = c->ReadWithin(0, closed);  // an answer comes before the close
          open += !closed && answer.empty();
        }
        EXPECT_GE(open, kMax - 64 - kOthers * kOtherRequests) << "slow clients closed beyond need";
        EXPECT_LE(open, kMax);
      },
      &why);
  if (!ran) GTEST_SKIP() << "no network namespace with many addresses here: " << why;
}

}  // namespace
}  // namespace pp::test
