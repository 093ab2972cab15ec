// The real pulp-scores process on a disk that is full, or fills up while posts arrive: every post
// gets the protocol's answer, the server serves on, and posts are stored again once there is room.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>

#include "platform_services/small_disk.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// Each run starts a server whose data folder is a mounted 4 MiB disk, lets eight threads post to
// it and fills the disk either before or during their posts. The threads record what was answered
// and which scores got "Done", sharing two maps under one mutex. Once they have joined, the test
// frees the disk, posts again and compares the recorded scores with what the server returns. The
// first post has to come before the filling, so that the server starts and stores once while there
// is room.
httplib::Params Form(const std::string& id, int score) {
  return {{"idDevice", id},
          {"name", "N"},
          {"score", std::to_string(score)},
          {"weapon", "1"},
          {"indexAvatar", "2"}};
}

// One run of the test. A count of 0 means the disk is filled before any thread starts, and the
// name becomes the suffix of the test's name.
struct DiskFilling {
  std::string name;
  // Posts answered before the disk is filled.
  int answeredBefore;
};

// GoogleTest finds this overload by argument lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const DiskFilling& filling, std::ostream* os) {
  *os << filling.name;
}

class FullDiskTest : public ::testing::TestWithParam<DiskFilling> {};

TEST_P(FullDiskTest, EveryPostIsAnsweredAndPostsAreStoredAgainOnceThereIsRoom) {
  TempDir dir;
  std::string why;
  const auto disk = SmallDisk::Mount(dir / "data", 4 << 20, &why);
  if (!disk) GTEST_SKIP() << "no small disk can be mounted here: " << why;
  ServerProcess server(dir / "data", {"--access-log", "off", "--post-rate", "0"});
  ASSERT_EQ(server.Ask("PostScore.php", Form("first", 1)), "Done");
  if (GetParam().answeredBefore == 0) disk->Fill();

  std::mutex mutex;
  std::map<std::string, int> stored;   // device -> score answered "Done"
  std::map<std::string, int> answers;  // "status body" -> count
  std::atomic<int> answered = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < 8; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < 150; ++i) {
        // Appended: gcc 12 takes "t" + std::to_string(t) for an overlapping copy at -O3.
        const std::string id =
            std::string("t").append(std::to_string(t)).append("n").append(std::to_string(i));
        const auto result = server.Post("PostScore.php", Form(id, i));
        std::lock_guard lock(mutex);
        const std::string answer = result ? std::to_string(result->status) + " " + result->body
                                          : "no answer: " + httplib::to_string(result.error());
        ++answers[answer];
        if (answer == "200 Done") stored[id] = i;
        ++answered;
      }
    });
  }
  if (GetParam().answeredBefore > 0) {
    while (answered < GetParam().answeredBefore) std::this_thread::yield();
    disk->Fill();
  }
  for (std::thread& poster : posters) poster.join();

  for (const auto& [answer, count] : answers) {
    EXPECT_TRUE(answer == "200 Done" || answer == "503 Error: storage unavailable")
        << count << " times: " << answer;
  }
  EXPECT_GT(answers["503 Error: storage unavailable"], 0) << "the disk never filled up";
  ASSERT_TRUE(server.Get("/healthz")) << "the server stopped answering:\n" << server.ErrorOutput();
  // Reads still work, but health says that writes fail, and why, until one succeeds again. A
  // post can still find room meanwhile, where the log starts over in the space it already holds.
  int refusedStatus = 0;
  for (int i = 0; i < 200 && refusedStatus != 503; ++i) {
    const std::string id = std::string("refused").append(std::to_string(i));
    refusedStatus = server.Post("PostScore.php", Form(id, 1))->status;
  }
  ASSERT_EQ(refusedStatus, 503);
  const auto failing = server.Get("/healthz");
  EXPECT_EQ(failing->status, 503);
  EXPECT_TRUE(failing->body.starts_with("storage unavailable: writes fail: ")) << failing->body;

  disk->Free();
  ASSERT_EQ(server.Ask("PostScore.php", Form("after", 7)), "Done");
  EXPECT_EQ(server.Get("/healthz")->body, "ok\n");
  EXPECT_TRUE(server.Ask("GetMyScore.php", {{"idDevice", "after"}}).starts_with("after;N;7;"));
  for (const auto& [id, score] : stored) {
    const std::string mine = server.Ask("GetMyScore.php", {{"idDevice", id}});
    const std::string row = std::string(id).append(";N;").append(std::to_string(score)).append(";");
    ASSERT_TRUE(mine.starts_with(row)) << id << ": " << mine;
  }
  EXPECT_NE(server.ErrorOutput().find("storage error:"), std::string::npos);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0) << server.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Disk, FullDiskTest,
                         ::testing::Values(DiskFilling{"FullBeforeThePosts", 0},
                                           DiskFilling{"FillingUpDuringThePosts", 200}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pp::test
