/*
 * Changes what the store says about saving from frame to frame and checks that the banner shows
 * the opposite after one step. The store is reached through EngineServices, so it is set before
 * the first frame and cleared before the local store goes away.
 */
#include "state/save_notice.h"

#include <gtest/gtest.h>

#include "platform/components/engine_services.h"
#include "platform/core/world.h"
#include "platform/store/memory_prefs_store.h"

namespace pp {
namespace {

// A store whose writes reach the disk or not, as the test says.
class SwitchableStore : public MemoryPrefsStore {
 public:
  bool durable() const override { return durable_; }
  bool durable_ = true;
};

TEST(SaveNoticeTest, TheBannerShowsExactlyWhileTheStoreCannotSave) {
  World world;
  SwitchableStore store;
  EngineServices::Current().store = &store;
  GameObject* holder = world.CreateObject("SaveNotice");
  GameObject* banner = world.CreateObject("SaveBanner", holder);
  banner->SetActive(false);
  holder->AddComponent<SaveNotice>()->banner = banner;
  world.Activate(holder);

  // Covers both directions of change and one repeated value.
  const bool durable[] = {true, false, false, true, false};
  for (bool d : durable) {
    store.durable_ = d;
    world.Step(1.0f / 60);
    EXPECT_EQ(banner->activeSelf(), !d);
  }
  EngineServices::Current().store = nullptr;
}

}  // namespace
}  // namespace pp
