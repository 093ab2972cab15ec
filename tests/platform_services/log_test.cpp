/*
 * Sends lines through the logger and compares what arrives in the log file, in a capturing sink
 * and on standard error. The log file is a process-wide setting, so each test that sets one clears
 * it again with an empty path. Where the file's content is checked, this is done before reading it
 * back.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>

#include "test_support.h"

namespace pp {
namespace {

using test::LogCapture;
using test::ReadFile;
using test::TempDir;

TEST(LogTest, LinesReachTheFileAndTheSinkVerbatim) {
  TempDir dir;
  auto file = dir / "logs/nested/game.log";
  // The two parent folders do not exist yet, so opening the file has to create them.
  SetLogFile(file);
  {
    LogCapture capture;
    Log("Vibrate");
    Log("User rewarded with: 1 coins");
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"Vibrate", "User rewarded with: 1 coins"}));
  }
  Log("after the sink is gone");
  SetLogFile({});
  Log("after the file is closed");
  EXPECT_EQ(ReadFile(file), "Vibrate\nUser rewarded with: 1 coins\nafter the sink is gone\n");
}

TEST(LogTest, TraceLinesSkipStandardErrorOnly) {
  TempDir dir;
  SetLogFile(dir / "game.log");
  LogCapture capture;
  ::testing::internal::CaptureStderr();
  Log("said");
  LogTrace("traced");
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  SetLogFile({});
  EXPECT_EQ(terminal, "said\n");
  EXPECT_EQ(ReadFile(dir / "game.log"), "said\ntraced\n");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"said", "traced"}));
}

TEST(LogTest, AnUnopenableFileLeavesLoggingWorking) {
  TempDir dir;
  // A plain file used as the parent folder makes the log file impossible to open.
  test::WriteFile(dir / "plain", "x");
  SetLogFile(dir / "plain" / "game.log");
  LogCapture capture;
  Log("still here");
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"still here"});
  SetLogFile({});
}

TEST(LogTest, LinesFromManyThreadsStayWhole) {
  TempDir dir;
  SetLogFile(dir / "game.log");
  constexpr int kThreads = 4, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        Log("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (auto& thread : threads) thread.join();
  SetLogFile({});
  std::istringstream in(ReadFile(dir / "game.log"));
  std::set<std::string> seen;
  // Each line is unique, so the set must hold 4 * 200 = 800 entries. Two lines run together or a
  // lost line would lower the count; a torn line would change it.
  for (std::string line; std::getline(in, line);) seen.insert(line);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
  EXPECT_TRUE(seen.count("thread 3 line 199"));
}

}  // namespace
}  // namespace pp
