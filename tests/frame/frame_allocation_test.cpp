// A steady frame of the game scene calls operator new not once: idle, and with the bot playing.
// PP_ALLOC_TRACE=N prints the call stacks of the first N allocations a failing case counts;
// PP_ALLOC_WARMUP and PP_ALLOC_FRAMES set the bot's warm-up and measured frames, to look at
// longer runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "alloc_counter.h"
#include "autoplay/auto_player.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "support/host_test.h"

namespace pp {
namespace {

int Setting(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

const int kMeasuredFrames = Setting("PP_ALLOC_FRAMES", 600);
// 200 seconds of play: several levels, with the fruit kinds the first levels unlock, so that
// destroyed copies of every kind the game spawns (the coins a win sends flying among them) wait to
// be reused, as many at once as it has needed so far, and the boxes a run meets on its way (the
// first toss basket, the knife offer) have been up once. A frame that needs more than ever before
// still allocates (the run is deterministic, so this one does not).
const int kBotWarmUpFrames = Setting("PP_ALLOC_WARMUP", 12000);

struct Tally {
  size_t allocations = 0;
  int framesThatAllocated = 0;
  int firstFrame = -1;  // of the measured frames
  int outsideFrames = 0;

  std::string Describe() const {
    return std::to_string(allocations) + " allocations in " + std::to_string(framesThatAllocated) +
           " of " + std::to_string(kMeasuredFrames - outsideFrames) +
           " steady frames, the first in frame " + std::to_string(firstFrame) +
           " (PP_ALLOC_TRACE=10 prints where they come from)";
  }
};

class FrameAllocations : public HostTest {
 protected:
  void Boot(bool autoplay) {
    HostOptions o = HostOptions::Defaults();
    o.dataDir = dataDir;
    o.seed = 7;
    o.date = {{2024, 6, 15}};
    o.memoryStore = true;
    if (autoplay) o.extraComponents = {"AutoPlayer"};
    host = std::make_unique<EngineHost>(o);
    std::string error;
    ASSERT_TRUE(host->Boot(&error)) << error;
    serviceLog_ = (dataDir / "services.jsonl").string();
  }

  // Bytes of the record of service calls (stat allocates nothing).
  off_t ServiceLogSize() const {
    struct stat st {};
    return ::stat(serviceLog_.c_str(), &st) == 0 ? st.st_size : 0;
  }

  // Events are not steady frames: a frame that calls an outside service (ads, analytics, the
  // social network: a line in the record of service calls), has a request to the score server
  // in flight, or delivers the bot's press of a box's button (a level ends or begins). Such
  // frames are counted apart, not left out silently.
  Tally Measure() {
    Tally t;
    HttpClient& http = host->http();
    const AutoPlayer* bot = host->world().FindObjectOfType<AutoPlayer>();
    int presses = bot ? bot->presses : 0;
    test::AllocationScope scope;
    for (int i = 0; i < kMeasuredFrames; ++i) {
      const size_t before = scope.count();
      const off_t logBefore = ServiceLogSize();
      const bool requestsBefore = http.inFlight() > 0;
      const bool pressDelivered = bot && bot->presses != presses;  // queued last frame
      if (bot) presses = bot->presses;
      host->Frame();
      if (requestsBefore || http.inFlight() > 0 || ServiceLogSize() != logBefore ||
          pressDelivered) {
        ++t.outsideFrames;
        scope.Forget(scope.count() - before);
        continue;
      }
      if (scope.count() == before) continue;
      if (t.firstFrame < 0) t.firstFrame = i;
      ++t.framesThatAllocated;
    }
    t.allocations = scope.count();
    return t;
  }

  // Frames until the title's first post has had its answer. The network module opens on a
  // thread at the first request, which on a busy machine takes longer than the warm-up's frames.
  void SettleRequests() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host->http().inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
      host->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(host->http().inFlight(), 0) << "a request was still unanswered after 20 s";
  }

  std::string serviceLog_;
};

// Warm-up lets containers reach their working size and loads what is loaded on first use.
TEST_F(FrameAllocations, AnIdleFrameOfTheGameSceneAllocatesNothing) {
  Boot(false);
  Frames(120);
  SettleRequests();
  const Tally t = Measure();
  EXPECT_EQ(t.outsideFrames, 0);
  EXPECT_EQ(t.allocations, 0u) << t.Describe();
}

TEST_F(FrameAllocations, AnAutoplayFrameOfTheGameSceneAllocatesNothing) {
  Boot(true);
  Frames(kBotWarmUpFrames);
  const Tally t = Measure();
  // Most frames are play: a run made only of service calls would prove nothing.
  EXPECT_LT(t.outsideFrames, kMeasuredFrames / 10) << t.outsideFrames << " frames called out";
  EXPECT_EQ(t.allocations, 0u) << t.Describe();
}

}  // namespace
}  // namespace pp
