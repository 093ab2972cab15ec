// A script run ends where the game quits, as a window or --frames run does.
#include <gtest/gtest.h>

#include "game_run.h"

namespace pp::e2e {
namespace {

TEST(ScriptQuit, TheQuitButtonEndsTheScriptThereWithStatusZero) {
  DataDir data;
  // Without the quit, the wait would run a game hour and the get would report.
  GameRun run = RunGame(data,
                        "frames 2\n"
                        "call ButtonManager.QuitGame\n"
                        "wait 3600\n"
                        "get prefs.LevCount\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const auto& line : run.lines) EXPECT_FALSE(line.contains("get")) << line.dump();
}

}  // namespace
}  // namespace pp::e2e
