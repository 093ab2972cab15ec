#pragma once
// A headless world for the score-server client: the engine's HTTP client polled each frame by
// the services system, saved keys in memory, a fixed device id, and one component that owns the
// routines under test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/class_builder.h"
#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "platform/store/memory_prefs_store.h"

namespace pp::test {

class RankingRoutineOwner : public Component {
  PP_COMPONENT(RankingRoutineOwner)
};

inline const std::string kTestDeviceId = "0123456789abcdef0123456789abcdef";

class RankingWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  RankingWorld();
  ~RankingWorld() override;

  void Start(Routine routine) { owner->StartCoroutine(std::move(routine)); }
  // Steps frames of `dt` game seconds until `done` holds. Game time runs far ahead of the wall
  // clock; the wall-clock bound only keeps a broken build from hanging, it is never the result.
  bool StepUntil(const std::function<bool()>& done, float dt = kFrame);
  void StepFrames(int frames, float dt = kFrame);

  HttpClient http;
  MemoryPrefsStore prefs;
  World world;
  GameObject* obj = nullptr;
  RankingRoutineOwner* owner = nullptr;
};

}  // namespace pp::test
