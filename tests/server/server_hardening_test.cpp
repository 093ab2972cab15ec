// The real pulp-scores process against what the open internet sends: device tokens, post floods,
// a damaged database, pipelined requests, header floods and slow clients.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "pg_cluster.h"
#include "raw_connection.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

using namespace std::chrono_literals;

// Every test starts its own server process in a temporary folder, sends it unusual or excessive
// input, and then checks that a normal request still gets its normal answer. Token rules run once
// on each database backend through a parameterised fixture, while limits and damage are tested on
// the default one. Ordinary posts go through the process helper's HTTP client. Where the exact
// bytes or their timing matter, the tests write requests by hand on a raw connection.
const std::string kTokenA = "00112233445566778899aabbccddeeff";
const std::string kTokenB = "ffeeddccbbaa99887766554433221100";

// An empty token leaves the field out altogether. A test that wants the field present but empty
// has to add it itself.
httplib::Params Form(const std::string& id, int score, const std::string& token = "") {
  httplib::Params form = {{"idDevice", id},
                          {"name", "N"},
                          {"score", std::to_string(score)},
                          {"weapon", "1"},
                          {"indexAvatar", "2"}};
  if (!token.empty()) form.emplace("token", token);
  return form;
}

// Content-Length is taken from the body, so requests can be joined end to end and the server can
// still tell where the next one begins. Pass "close" for the last one, so that reading until the
// connection ends comes to a finish.
std::string FormRequest(const std::string& endpoint, const std::string& body,
                        const std::string& connection = "keep-alive") {
  return "POST " + kApi + endpoint + " HTTP/1.1\r\nHost: x\r\nConnection: " + connection +
         "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

class TokenTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::vector<std::string> args = {"--access-log", "off"};
    if (GetParam() == "postgresql") {
      const auto uri = PgCluster::FreshDatabase();
      if (!uri) GTEST_SKIP() << PgCluster::SkipReason();
      args.insert(args.end(), {"--db", *uri});
    }
    server_ = std::make_unique<ServerProcess>(dir_ / "data", args);
  }

  httplib::Result Post(const httplib::Params& form) { return server_->Post("PostScore.php", form); }
  std::string Mine(const std::string& id) {
    return server_->Ask("GetMyScore.php", {{"idDevice", id}});
  }

  // Must stay above server_: members are destroyed in reverse order, so the process object is gone
  // before its folder is removed.
  TempDir dir_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_P(TokenTest, TheFirstTokenOfADeviceGuardsItsEntry) {
  ASSERT_EQ(Post(Form("dev", 5, kTokenA))->body, "Done");
  ASSERT_EQ(Post(Form("dev", 6, kTokenA))->body, "Done");
  // One intruder has a different token and the other has none. Both post 900, well above the
  // stored 6, so an accepted post would show in the row checked below.
  for (const auto& intruder : {Form("dev", 900, kTokenB), Form("dev", 900)}) {
    const auto refused = Post(intruder);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(refused->body, "Error: token");
  }
  // The fields are id, name, score, rank and avatar. The 1 is the rank, not the weapon that was
  // posted with the same value.
  EXPECT_EQ(Mine("dev"), "dev;N;6;1;2\n") << "a refused post stores nothing";
  // The token is never shown: not in the device's own row, not in lists.
  EXPECT_EQ(server_->Ask("GetScore.php", {{"limit", "10"}}).find(kTokenA), std::string::npos);
}

TEST_P(TokenTest, EntriesPostedWithoutATokenAreNeverBoundToOne) {
  ASSERT_EQ(Post(Form("legacy", 3))->body, "Done");
  ASSERT_EQ(Post(Form("legacy", 4))->body, "Done");
  EXPECT_EQ(Mine("legacy"), "legacy;N;4;1;2\n");
  // Its device id is public (every list shows it): whoever brings a token first proves nothing,
  // so the entry takes posts with any token or none, as before, and its owner is never locked out.
  ASSERT_EQ(Post(Form("legacy", 5, kTokenB))->body, "Done");
  EXPECT_EQ(Post(Form("legacy", 6))->body, "Done");
  EXPECT_EQ(Post(Form("legacy", 7, kTokenA))->body, "Done");
  EXPECT_EQ(Mine("legacy"), "legacy;N;7;1;2\n");
  // Another device is not affected; an empty token field counts as none.
  auto empty = Form("other", 1);
  empty.emplace("token", "");
  EXPECT_EQ(Post(empty)->body, "Done");
}

TEST_P(TokenTest, MalformedTokensAreRefusedAndConcurrentFirstPostsAgree) {
  // Each value breaks the form of kTokenA in one way: capital letters, 4 characters, letters that
  // are not hex digits, and 33 characters instead of 32. They get 400, while a well-formed but
  // wrong token gets 403.
  for (const std::string& bad : std::vector<std::string>{"00112233445566778899AABBCCDDEEFF", "0011",
                                                         "zz" + kTokenA.substr(2), kTokenA + "0"}) {
    const auto refused = Post(Form("fresh", 1, bad));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << bad;
  }
  EXPECT_EQ(Mine("fresh"), "null");
  // Two installs racing for one new device id: exactly one token wins, the other is refused.
  std::vector<std::thread> racers;
  // Sized up front, so each thread writes its own element and no lock is needed. A request without
  // an answer leaves -1, which makes the sum of winners and refused fall short of 8.
  std::vector<int> statuses(8);
  for (int i = 0; i < 8; ++i) {
    racers.emplace_back([&, i] {
      // Odd threads use kTokenA and even ones kTokenB, four each. Whichever token claims the
      // device first, its four posts must get 200 and the other four 403.
      const auto result = Post(Form("race", 10 + i, i % 2 ? kTokenA : kTokenB));
      statuses[i] = result ? result->status : -1;
    });
  }
  for (auto& racer : racers) racer.join();
  const int winners = static_cast<int>(std::count(statuses.begin(), statuses.end(), 200));
  const int refused = static_cast<int>(std::count(statuses.begin(), statuses.end(), 403));
  EXPECT_EQ(winners + refused, 8);
  EXPECT_EQ(winners, 4) << "every post with the winning token is stored";
  EXPECT_EQ(refused, 4);
  const bool aWon = Post(Form("race", 1, kTokenA))->status == 200;
  const bool bWon = Post(Form("race", 1, kTokenB))->status == 200;
  // For two booleans, unequal means that exactly one of the tokens still opens the entry.
  EXPECT_NE(aWon, bWon);
}

// A player who lost the token moves the entry to the new device with a one-time code that the
// old device asked for.
TEST_P(TokenTest, ATransferCodeMovesAnEntryToANewDeviceOnce) {
  ASSERT_EQ(Post(Form("old", 42, kTokenA))->body, "Done");
  ASSERT_EQ(Post(Form("other", 9, kTokenB))->body, "Done");
  const auto ask = [&](const std::string& endpoint, const httplib::Params& form) {
    return server_->Post(endpoint, form);
  };
  EXPECT_EQ(ask("TransferCode.php", {{"idDevice", "old"}, {"token", kTokenB}})->status, 403);
  EXPECT_EQ(ask("TransferCode.php", {{"idDevice", "nobody"}, {"token", kTokenB}})->status, 403);
  ASSERT_EQ(Post(Form("tokenless", 3))->body, "Done");
  EXPECT_EQ(ask("TransferCode.php", {{"idDevice", "tokenless"}, {"token", kTokenB}})->status, 403)
      << "an entry without a token has no owner to prove";
  const auto issued = ask("TransferCode.php", {{"idDevice", "old"}, {"token", kTokenA}});
  ASSERT_EQ(issued->status, 200) << issued->body;
  const std::string code = issued->body.substr(0, issued->body.find(';'));
  ASSERT_EQ(code.size(), 10u) << issued->body;
  const long expires = std::stol(issued->body.substr(issued->body.find(';') + 1));
  const long now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_NEAR(expires - now, 24 * 3600, 60);

  const std::string kTokenC = "0123456789abcdef0123456789abcdef";
  // The new device already posted once; its own entry gives way to the old one. Typed in lower
  // case with a dash, the code still counts.
  ASSERT_EQ(Post(Form("new", 1, kTokenC))->body, "Done");
  std::string typed;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (i == 5) typed += '-';
    typed += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
  }
  EXPECT_EQ(ask("ClaimTransfer.php", {{"code", typed}, {"idDevice", "other"}, {"token", kTokenC}})
                ->status,
            403)
      << "the claiming device must own its own entry";
  const auto claimed =
      ask("ClaimTransfer.php", {{"code", typed}, {"idDevice", "new"}, {"token", kTokenC}});
  ASSERT_EQ(claimed->body, "Done");
  EXPECT_EQ(Mine("new"), "new;N;42;1;2\n");
  EXPECT_EQ(Mine("old"), "null");
  EXPECT_EQ(server_->Ask("GetScore.php", {{"limit", "10"}}),
            "1;N;42;1;2;new\n2;N;9;1;2;other\n3;N;3;1;2;tokenless\n");
  EXPECT_EQ(Post(Form("new", 43, kTokenA))->status, 403) << "the old token no longer posts to it";
  EXPECT_EQ(Post(Form("new", 44, kTokenC))->body, "Done");
  EXPECT_EQ(
      ask("ClaimTransfer.php", {{"code", code}, {"idDevice", "third"}, {"token", kTokenB}})->body,
      "Error: code")
      << "a code works once";
  EXPECT_EQ(
      ask("ClaimTransfer.php", {{"code", "not a code"}, {"idDevice", "x"}, {"token", kTokenB}})
          ->status,
      403);
}

// Guessing codes: a few tries, then 429, per address and per claiming device.
TEST(ScoreServerLimits, GuessingTransferCodesIsRateLimited) {
  TempDir dir;
  ServerProcess server(dir / "data", {"--access-log", "off"});
  int refused = 0, limited = 0;
  for (int i = 0; i < 12; ++i) {
    const auto answer = server.Post(
        "ClaimTransfer.php", {{"code", "3333333333"}, {"idDevice", "guesser"}, {"token", kTokenA}});
    ASSERT_TRUE(answer);
    if (answer->status == 403) ++refused;
    if (answer->status == 429) {
      ++limited;
      EXPECT_EQ(answer->get_header_value("Retry-After"), "5");
    }
  }
  EXPECT_EQ(refused, 5);
  EXPECT_EQ(limited, 7);
}

INSTANTIATE_TEST_SUITE_P(Backends, TokenTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// A burst of 3 lets three posts through and the fourth is refused. At 2 a second one post is
// earned back every 500 ms, so the four must follow each other faster than that.
TEST(ScoreServerLimits, PostsPastTheRateOfAnAddressGet429) {
  TempDir dir;
  ServerProcess server(dir / "data",
                       {"--access-log", "off", "--post-rate", "2", "--post-burst", "3"});
  for (int i = 0; i < 3; ++i) ASSERT_EQ(server.Ask("PostScore.php", Form("p", i)), "Done");
  const auto refused = server.Post("PostScore.php", Form("p", 99));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  // The header carries whole seconds, so a wait of half a second at most is given as 1.
  EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
  EXPECT_NE(refused->body, "Done");
  // Reads are not limited, and the refused post stored nothing.
  EXPECT_EQ(server.Ask("GetMyScore.php", {{"idDevice", "p"}}), "p;N;2;1;2\n");
  // 600 ms is more than the 500 ms that one post costs, so the next one is allowed.
  std::this_thread::sleep_for(600ms);  // the bucket refills at 2 a second
  EXPECT_EQ(server.Ask("PostScore.php", Form("p", 7)), "Done");
}

TEST(ScoreServerLimits, PipelinedRequestsAreAnsweredInOrder) {
  TempDir dir;
  ServerProcess server(dir / "data", {"--access-log", "off"});
  RawConnection raw(server.port());
  ASSERT_TRUE(raw.connected());
  // All four requests go out in one write, before any answer is read. The last asks for the
  // connection to be closed, which ends ReadAll.
  ASSERT_TRUE(
      raw.Send(FormRequest("PostScore.php", "idDevice=a&name=A&score=5&weapon=0&indexAvatar=1") +
               FormRequest("PostScore.php", "idDevice=b&name=B&score=9&weapon=0&indexAvatar=1") +
               FormRequest("GetScore.php", "limit=10") +
               FormRequest("GetMyScore.php", "idDevice=a", "close")));
  const std::string answers = raw.ReadAll();
  std::vector<std::string> bodies;
  // Walks through the answers one by one. From the blank line that ends the headers it searches
  // back for the nearest Content-Length, whose value starts 16 characters on. The body starts 4
  // characters after the blank line's start, and skipping its full size puts the next search in
  // the following answer.
  for (size_t at = 0; (at = answers.find("\r\n\r\n", at)) != std::string::npos;) {
    const size_t length = answers.rfind("Content-Length: ", at);
    ASSERT_NE(length, std::string::npos) << answers;
    const size_t size = std::stoul(answers.substr(length + 16));
    bodies.push_back(answers.substr(at + 4, size));
    at += 4 + size;
  }
  // Order shows in the contents too: the list already holds both posts, with b's 9 above a's 5,
  // and a's own row gives rank 2.
  EXPECT_EQ(bodies,
            (std::vector<std::string>{"Done", "Done", "1;B;9;0;1;b\n2;A;5;0;1;a\n", "a;A;5;2;1\n"}))
      << answers;
}

TEST(ScoreServerLimits, AHeaderFloodIsRefusedAndTheServerServesOn) {
  TempDir dir;
  ServerProcess server(dir / "data", {"--access-log", "off"});
  RawConnection flood(server.port());
  ASSERT_TRUE(flood.connected());
  std::string headers = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
  // The numbered headers add up to about 229 KB, all belonging to a single request.
  for (int i = 0; i < 20000; ++i)
    headers += std::string("X-").append(std::to_string(i)) + ": y\r\n";
  flood.Send(headers + "\r\n");  // the server may close before it has read everything
  // An empty answer is accepted because closing a connection with unread input can reset it and
  // lose the reply. What may not appear is the "ok" body of /healthz.
  const std::string answer = flood.ReadAll();
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 431") || answer.starts_with("HTTP/1.1 400") ||
              answer.empty())
      << answer.substr(0, 200);
  EXPECT_EQ(answer.find("ok\n"), std::string::npos);
  EXPECT_EQ(server.Get("/healthz")->body, "ok\n");
}

TEST(ScoreServerLimits, SlowClientsDoNotHoldBackOthers) {
  TempDir dir;
  // Thirty slow connections fit under the limit of 40 and leave ten for the probes, while two
  // threads are far too few to give each slow client its own.
  ServerProcess server(dir / "data", {"--access-log", "off", "--threads", "2", "--read-timeout",
                                      "30", "--max-connections-per-address", "40"});
  // More trickling clients than threads, each in the middle of its headers or its body.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 30; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(slow.back()->connected());
    // Odd clients stop before the blank line that ends their headers. Even ones promise 1000 bytes
    // of body and send 10.
    ASSERT_TRUE(slow.back()->Send(
        i % 2 ? "GET /healthz HTTP/1.1\r\nHost: x\r\n"
              : "POST " + kApi +
                    "PostScore.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
                    "application/x-www-form-urlencoded\r\nContent-Length: 1000\r\n\r\nidDevice=s"));
  }
  for (int round = 0; round < 5; ++round) {
    // The parity must match the loop above, since odd clients are still in their headers and even
    // ones in their body. Five rounds bring a body to 15 of 1000 bytes, so no slow request
    // completes while the others are served.
    for (size_t i = 0; i < slow.size(); ++i)
      ASSERT_TRUE(slow[i]->Send(i % 2 ? "X-Slow: y\r\n" : "a"));
    httplib::Client probe("127.0.0.1", server.port());
    // Turns a server that is held up into a failed round instead of a test that hangs.
    probe.set_read_timeout(5);
    const auto health = probe.Get("/healthz");
    ASSERT_TRUE(health) << "round " << round;
    EXPECT_EQ(health->body, "ok\n");
    EXPECT_EQ(server.Ask("PostScore.php",
                         Form(std::string("quick").append(std::to_string(round)), round)),
              "Done");
  }
  // Past the per-address limit a new connection is closed at once. The probes' connections are
  // let go by the server in its own time, so the limit is reached by adding connections until a
  // request on a new one goes unanswered.
  std::vector<std::unique_ptr<RawConnection>> extra;
  // Together with the 30 slow connections these ten make 40, not counting those the probes may
  // still hold.
  for (int i = 0; i < 10; ++i) extra.push_back(std::make_unique<RawConnection>(server.port()));
  bool refused = false;
  // Each attempt that is still served adds one more lasting connection and pauses for 50 ms. The
  // count of held connections thus keeps rising until the limit is met, or the test gives up after
  // 40 attempts.
  for (int attempt = 0; attempt < 40 && !refused; ++attempt) {
    RawConnection over(server.port());
    over.Send("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    refused = over.ReadAll().find("ok\n") == std::string::npos;
    if (!refused) {
      extra.push_back(std::make_unique<RawConnection>(server.port()));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_TRUE(refused) << "no connection past 40 from one address was refused";
}

// Zeroes `count` pages of a SQLite file from page `first` (1-based, 4096-byte pages).
void ZeroPages(const std::filesystem::path& file, int first, int count) {
  // Opening for both input and output keeps the existing contents, where output alone would cut
  // the file to nothing. A missing file is not created.
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  // With first 2 and count 2, bytes 4096 to 12287 are overwritten and page 1, which holds SQLite's
  // file header, stays intact. The cast comes before the multiplication, so the offset is computed
  // in the wide type.
  out.seekp(static_cast<std::streamoff>(first - 1) * 4096);
  const std::string zeros(static_cast<size_t>(count) * 4096, '\0');
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

TEST(ScoreServerHealth, ADamagedDatabaseFailsHealthAndIsRefusedAtStart) {
  TempDir dir;
  const auto data = dir / "data";
  {
    // The inner scope and the wait make sure this process has ended before the next one opens the
    // same folder.
    ServerProcess server(data, {"--access-log", "off"});
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(server.Ask("PostScore.php", Form(std::string("d").append(std::to_string(i)), i)),
                "Done");
    }
    server.Signal(SIGTERM);
    ASSERT_EQ(server.Wait(), 0);
  }
  ServerProcess server(data, {"--access-log", "off"});
  ASSERT_EQ(server.Get("/healthz")->body, "ok\n");
  // The file is damaged under the running server, which has just reported "ok". The 503 below
  // therefore needs a health check that looks at the stored data each time and doesn't repeat an
  // earlier result.
  ZeroPages(data / "scores.db", 2, 2);
  const auto health = server.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 503);
  server.Signal(SIGTERM);
  ASSERT_EQ(server.Wait(), 0);
  EXPECT_NE(server.ErrorOutput().find("storage error"), std::string::npos) << server.ErrorOutput();

  // The constructor throws when the server doesn't come up, with the reason in its message. FAIL
  // returns from the test and throws nothing here, so the handler doesn't catch it.
  try {
    ServerProcess refused(data, {"--access-log", "off"});
    FAIL() << "a damaged database was served";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("the database cannot be used"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace pp::test
