#pragma once
// A world without physics, drawing or sound: enough for components whose rules are about
// values, children, delayed calls and random draws. Saved keys live in memory; the seed is fixed.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/store/memory_prefs_store.h"
#include "platform/store/player_prefs.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

class BareWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::InitState(11);
    PlayerPrefs::Install(&store);
    Modules::Reset();
  }
  void TearDown() override {
    Modules::Reset();
    PlayerPrefs::Install(nullptr);
  }
  void SetLevel(int level) { PlayerPrefs::SetInt(SavedKeys::kLevCount, level); }
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return world.CreateObject(name, parent);
  }
  // Frames of `dt` until `seconds` of game time have passed since the first frame.
  void RunFor(float seconds, float dt = 0.05f) {
    const double until = Time::timeAsDouble() + seconds - 1e-6;
    do world.Step(dt);
    while (Time::timeAsDouble() < until);
  }

  MemoryPrefsStore store;
  World world;
};

}  // namespace pp
