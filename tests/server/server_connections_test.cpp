// The real pulp-scores process on the raw socket: requests framed so that two servers could read
// them differently, trickling and slow clients that would hold every connection, and stopping
// while clients keep posting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>

#include "raw_connection.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string PostRequest(const std::string& id) {
  const std::string body = "idDevice=" + id + "&name=S&score=7&weapon=0&indexAvatar=1";
  return "POST " + kApi +
         "PostScore.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct FramingCase {
  const char* name;
  int status;
  // The head's header lines after the request line, given the request that follows the head.
  std::string (*headers)(const std::string& after);
};

// Each head is followed by a post that, read one way or the other, would run as a request of its
// own and store its device.
const FramingCase kFramings[] = {
    {"two different lengths", 400,
     [](const std::string& after) {
       return "Content-Length: 0\r\nContent-Length: " + std::to_string(after.size()) + "\r\n";
     }},
    {"two lengths in one header", 400,
     [](const std::string& after) {
       return "Content-Length: 0, " + std::to_string(after.size()) + "\r\n";
     }},
    {"a signed length", 400,
     [](const std::string&) { return std::string("Content-Length: +0\r\n"); }},
    {"chunked with a length", 400,
     [](const std::string& after) {
       return "Transfer-Encoding: chunked\r\nContent-Length: " + std::to_string(after.size() + 5) +
              "\r\n";
     }},
    {"a length with chunked", 400,
     [](const std::string& after) {
       return "Content-Length: " + std::to_string(after.size() + 5) +
              "\r\nTransfer-Encoding: chunked\r\n";
     }},
    {"a folded line", 400,
     [](const std::string&) { return std::string("X-Note: a\r\n b\r\nContent-Length: 0\r\n"); }},
    {"a folded length", 400,
     [](const std::string& after) {
       return "Content-Length:\r\n\t" + std::to_string(after.size()) + "\r\n";
     }},
    {"space before the colon", 400,
     [](const std::string&) { return std::string("Content-Length : 0\r\n"); }},
    {"an unknown coding", 501,
     [](const std::string&) { return std::string("Transfer-Encoding: xchunked\r\n"); }},
    {"chunked then another coding", 501,
     [](const std::string&) { return std::string("Transfer-Encoding: chunked, identity\r\n"); }},
};

TEST(ScoreServerConnections, AmbiguousFramingIsRefusedAndNothingAfterItRuns) {
  TempDir dir;
  // Long timeouts: a connection that ends quickly was closed because of its framing.
  ServerProcess server(dir / "data", {"--access-log", "off", "--post-rate", "0", "--read-timeout",
                                      "30", "--keep-alive", "30"});
  int index = 0;
  for (const FramingCase& framing : kFramings) {
    SCOPED_TRACE(framing.name);
    const std::string after = PostRequest(std::string("smuggled").append(std::to_string(index++)));
    const std::string chunkEnd =
        std::string(framing.headers("")).find("chunked") != std::string::npos ? "0\r\n\r\n" : "";
    RawConnection raw(server.port());
    ASSERT_TRUE(raw.connected());
    const auto start = Clock::now();
    ASSERT_TRUE(raw.Send("POST " + kApi + "GetScore.php HTTP/1.1\r\nHost: x\r\n" +
                         framing.headers(after) + "\r\n" + chunkEnd + after));
    const std::string answer = raw.ReadAll();
    EXPECT_LT(Clock::now() - start, 10s) << "the connection was left open";
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(framing.status))) << answer;
    EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("Done"), std::string::npos) << answer;
  }
  for (int i = 0; i < index; ++i) {
    EXPECT_EQ(server.Ask("GetMyScore.php",
                         {{"idDevice", std::string("smuggled").append(std::to_string(i))}}),
              "null")
        << kFramings[i].name;
  }
  // The same post sent plainly is stored, so the ones above were never run.
  RawConnection plain(server.port());
  ASSERT_TRUE(plain.Send(PostRequest("plain")));
  bool closed = false;
  EXPECT_NE(plain.ReadWithin(5000, closed).find("Done"), std::string::npos);
  EXPECT_EQ(server.Ask("GetMyScore.php", {{"idDevice", "plain"}}), "plain;S;7;1;1\n");
}

TEST(ScoreServerConnections, ARequestTricklingPastTheDeadlineGets408) {
  TempDir dir;
  ServerProcess server(dir / "data",
                       {"--access-log", "off", "--read-timeout", "30", "--request-deadline", "2"});
  struct Trickle {
    const char* where;
    std::string opening;
  };
  const Trickle trickles[] = {
      {"in the head", "GET /healthz HTTP/1.1\r\nHost: x\r\n"},
      {"in the body",
       "POST " + kApi + "PostScore.php HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\nid"},
  };
  for (const Trickle& trickle : trickles) {
    SCOPED_TRACE(trickle.where);
    // The deadline counts from the connection's opening, so the clock starts before it.
    const auto start = Clock::now();
    RawConnection raw(server.port());
    ASSERT_TRUE(raw.Send(trickle.opening));
    std::string answer;
    bool closed = false;
    // A byte every 100 ms: each resets the read timeout, never the deadline.
    while (!closed && Clock::now() - start < 10s) {
      raw.Send(trickle.opening.back() == '\n' ? "X" : "a");
      answer += raw.ReadWithin(100, closed);
    }
    const auto took = Clock::now() - start;
    EXPECT_TRUE(closed);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer;
    EXPECT_GE(took, 2s);
    EXPECT_LT(took, 6s);
  }
  EXPECT_EQ(server.Get("/healthz")->body, "ok\n");
}

// Connections from several loopback addresses fill the server; each newcomer is served and the
// connection that has waited longest for its request goes.
TEST(ScoreServerConnections, AFullServerClosesTheLongestWaitingConnections) {
  TempDir dir;
  ServerProcess server(dir / "data",
                       {"--access-log", "off", "--threads", "2", "--read-timeout", "30",
                        "--max-connections", "40", "--max-connections-per-address", "10"});
  std::vector<std::unique_ptr<RawConnection>> slow;
  const auto open = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const std::string from = std::string("127.0.0.").append(std::to_string(2 + slow.size() / 10));
      slow.push_back(std::make_unique<RawConnection>(server.port(), from));
      ASSERT_TRUE(slow.back()->connected()) << from;
      ASSERT_TRUE(slow.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n"));
    }
    std::this_thread::sleep_for(300ms);  // the server takes them in meanwhile
  };
  open(5);
  open(35);
  // The newcomers stay connected, so each needs a place of its own.
  std::vector<std::unique_ptr<RawConnection>> newcomers;
  for (int i = 0; i < 5; ++i) {
    newcomers.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.9"));
    ASSERT_TRUE(newcomers.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    bool closed = false;
    std::string answer;
    for (int read = 0; read < 50 && !answer.ends_with("ok\n") && !closed; ++read) {
      answer += newcomers.back()->ReadWithin(100, closed);
    }
    EXPECT_TRUE(answer.ends_with("\r\n\r\nok\n")) << "newcomer " << i << ": " << answer;
  }
  for (size_t i = 0; i < slow.size(); ++i) {
    bool closed = false;
    const std::string data = slow[i]->ReadWithin(i < 5 ? 2000 : 10, closed);
    EXPECT_EQ(closed, i < 5) << "connection " << i << " " << data;
  }
}

TEST(ScoreServerConnections, ConnectionsOverTheLimitOfAnAddressGet503) {
  TempDir dir;
  ServerProcess server(dir / "data", {"--access-log", "off", "--max-connections-per-address", "3"});
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.5"));
    ASSERT_TRUE(held.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n"));
  }
  std::this_thread::sleep_for(200ms);
  RawConnection over(server.port(), "127.0.0.5");
  ASSERT_TRUE(over.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
  const std::string refused = over.ReadAll();
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 503")) << refused;
  EXPECT_NE(refused.find("Retry-After: 1\r\n"), std::string::npos) << refused;
  RawConnection other(server.port(), "127.0.0.6");
  ASSERT_TRUE(other.Send("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  EXPECT_TRUE(other.ReadAll().ends_with("\r\n\r\nok\n"));
}

// Stopping while kept-alive connections keep posting: a post arriving during the drain must not
// be left parked when the HTTP layer stops (that aborts the process), and every post answered
// Done is kept.
TEST(ScoreServerConnections, DrainsUnderPostingNeverAbortAndKeepEveryDone) {
  constexpr int kLanes = 4;
  constexpr int kDrainsPerLane = 50;
  constexpr int kPosters = 8;
  std::vector<std::thread> lanes;
  std::mutex failures;
  std::vector<std::string> failed;
  TempDir dir;
  for (int lane = 0; lane < kLanes; ++lane) {
    lanes.emplace_back([&, lane] {
      const auto data = dir / std::string("lane").append(std::to_string(lane));
      std::map<std::string, int> acknowledged;  // the last score answered Done, per device
      for (int drain = 0; drain < kDrainsPerLane; ++drain) {
        ServerProcess server(data, {"--access-log", "off", "--post-rate", "0", "--threads", "2"});
        std::atomic<int> done{0};
        std::vector<std::thread> posters;
        std::mutex mutex;
        for (int p = 0; p < kPosters; ++p) {
          posters.emplace_back([&, p] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_keep_alive(true);
            const std::string id =
                std::string("l").append(std::to_string(lane)).append("p").append(std::to_string(p));
            for (int score = drain * 1000 + 1;; ++score) {
              const auto answer = client.Post(kApi + "PostScore.php",
                                              httplib::Params{{"idDevice", id},
                                                              {"name", "N"},
                                                              {"score", std::to_string(score)},
                                                              {"weapon", "0"},
                                                              {"indexAvatar", "1"}});
              if (!answer) return;
              if (answer->body == "Done") {
                std::lock_guard lock(mutex);
                acknowledged[id] = score;
                done.fetch_add(1);
              }
              if (answer->get_header_value("Connection") == "close") return;
            }
          });
        }
        while (done.load() < 5) std::this_thread::sleep_for(1ms);
        server.Signal(SIGTERM);
        for (auto& poster : posters) poster.join();
        if (const int status = server.Wait(); status != 0) {
          std::lock_guard lock(failures);
          failed.push_back(std::string("lane ")
                               .append(std::to_string(lane))
                               .append(" drain ")
                               .append(std::to_string(drain))
                               .append(": exit ")
                               .append(std::to_string(status))
                               .append("\n")
                               .append(server.ErrorOutput()));
          return;
        }
      }
      ServerProcess check(data, {"--access-log", "off"});
      for (const auto& [id, score] : acknowledged) {
        const std::string row = check.Ask("GetMyScore.php", {{"idDevice", id}});
        const auto scoreAt = row.find(';', row.find(';') + 1) + 1;
        if (std::stoi(row.substr(scoreAt)) < score) {
          std::lock_guard lock(failures);
          failed.push_back(id + " lost its Done of " + std::to_string(score) + ": " + row);
        }
      }
    });
  }
  for (auto& lane : lanes) lane.join();
  EXPECT_TRUE(failed.empty()) << failed.front();
}

}  // namespace
}  // namespace pp::test
