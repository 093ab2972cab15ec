// The game scene played from a fixed seed, date and tap script, offline, must end in one known
// state. The browser test plays the same run in the page and expects this same hash.
//
// When a change is meant to alter how the game plays (content, rules, physics), the test fails
// and prints the new hash: put that value in kExpectedStateHash below, in the same commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/state_hash.h"
#include "state/modules.h"
#include "support/host_test.h"

namespace pp {
namespace {

constexpr uint64_t kExpectedStateHash = 0xda584a7ee9f5672a;

constexpr int kFrames = 3000;
constexpr uint64_t kSeed = 20240615;
// The first tap starts the level; then a tap every 37 frames, with a pause now and then, so
// that throws land at many wheel angles.
bool TapAt(int frame) {
  if (frame < 60) return false;
  const int t = frame - 60;
  return t % 37 == 0 && t % 555 < 480;
}

class GameDeterminism : public HostTest {
 protected:
  // One run from a fresh data folder and fresh shared state.
  void PlayAndHash(uint64_t* hash) {
    Modules::Reset();
    std::filesystem::remove_all(dataDir);
    HostOptions o = HostOptions::Defaults();
    o.dataDir = dataDir;
    o.seed = kSeed;
    o.date = {{2024, 6, 15}};
    o.memoryStore = true;
    o.offline = true;  // no answer's arrival time can enter the state
    host = std::make_unique<EngineHost>(o);
    std::string error;
    ASSERT_TRUE(host->Boot(&error)) << error;
    for (int f = 0; f < kFrames; ++f) {
      if (TapAt(f)) host->QueueTap();
      host->Frame();
    }
    *hash = HashState(host->world());
    host.reset();
    Modules::Reset();
  }
};

TEST_F(GameDeterminism, AFixedSeedAndTapScriptEndInTheKnownState) {
  uint64_t first = 0, second = 0;
  ASSERT_NO_FATAL_FAILURE(PlayAndHash(&first));
  ASSERT_NO_FATAL_FAILURE(PlayAndHash(&second));
  ASSERT_EQ(first, second) << "two runs of one seed and one tap script disagree: something "
                              "reads a clock, an address or a random source other than Random";
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(first));
  EXPECT_EQ(first, kExpectedStateHash)
      << "the state after " << kFrames << " frames of scenes/game.json is " << hex
      << ". If the change is meant to alter play, set kExpectedStateHash in "
         "tests/frame/game_determinism_test.cpp to "
      << hex << ".";
}

}  // namespace
}  // namespace pp
