#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/audio/silent_backend.h"
#include "platform/components/animation_system.h"
#include "platform/components/animator.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/time/time.h"

namespace pp {
namespace {

// One looping state that holds every curve at a constant value.
ControllerPtr PoseController() {
  auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
    "clips": [{"name": "Pose", "loop": true, "length": 1, "curves": [
      {"property": "localPosition.x", "keys": [[0, 2]]},
      {"property": "localScale.y", "keys": [[0, 3]]},
      {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 45]]},
      {"path": "Arm/Hand", "property": "color.a", "keys": [[0, 0.25]]},
      {"path": "Arm/Hand", "property": "SpriteRenderer.sortingOrder", "keys": [[0, 7]]},
      {"path": "Arm/Hand", "property": "flipX", "keys": [[0, 0.5]]},
      {"path": "Arm/Gone", "property": "active", "keys": [[0, 0]]},
      {"path": "Lamp", "property": "active", "keys": [[0, 0]]}
    ]}],
    "states": [{"name": "Pose", "clip": "Pose"}]
  })"),
                                                 "pose");
  EXPECT_NE(controller, nullptr);
  return controller;
}

class AnimatorTracksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SetLogSink([this](std::string_view l) { log.emplace_back(l); });
    world.AddSystem(std::make_unique<AnimationSystem>(audio));
    root = world.CreateObject("Root");
    arm = world.CreateObject("Arm", root);
    hand = world.CreateObject("Hand", arm);
    hand->AddComponent<SpriteRenderer>();
    lamp = world.CreateObject("Lamp", root);
    root->AddComponent<Animator>()->controller = PoseController();
    world.Activate(root);
  }
  void TearDown() override { SetLogSink(nullptr); }
  void Frame() { world.Step(1.0f / 60); }
  SpriteRenderer& Sprite(GameObject* o) { return *o->GetComponent<SpriteRenderer>(); }

  SilentBackend audio;
  World world;
  GameObject *root, *arm, *hand, *lamp;
  std::vector<std::string> log;
};

TEST_F(AnimatorTracksTest, EveryKindOfPropertyIsWrittenOnItsTarget) {
  Frame();
  EXPECT_FLOAT_EQ(root->transform().localPosition.x, 2);
  EXPECT_FLOAT_EQ(root->transform().localScale.y, 3);
  EXPECT_FLOAT_EQ(arm->transform().localEulerAngles.z, 45);
  EXPECT_FLOAT_EQ(Sprite(hand).color.a, 0.25f);
  EXPECT_FLOAT_EQ(Sprite(hand).color.r, 1) << "other channels stay";
  EXPECT_EQ(Sprite(hand).sortingOrder, 7);
  EXPECT_FALSE(lamp->activeSelf());
}

// A bool field refuses a number: one line, however often the track plays or is bound again.
TEST_F(AnimatorTracksTest, AFieldThatRefusesTheValueIsLoggedOnceAndLeftAlone) {
  for (int i = 0; i < 5; ++i) {
    world.CreateObject("Spare", root);  // a hierarchy change: the tracks are bound again
    Frame();
  }
  int lines = 0;
  for (const std::string& l : log) lines += l.find("SpriteRenderer.flipX") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(Sprite(hand).flipX);
  EXPECT_EQ(Sprite(hand).sortingOrder, 7) << "the other tracks go on";
}

// Tracks are bound once, and again after any change of parents, children or components: each
// frame's writes land where the path leads now.
TEST_F(AnimatorTracksTest, TracksFollowTheHierarchyAsItChanges) {
  Frame();
  arm->transform().localEulerAngles.z = 0;

  // Of two children with one name the later wins.
  GameObject* arm2 = world.CreateObject("Arm", root);
  world.Activate(arm2);
  Frame();
  EXPECT_FLOAT_EQ(arm2->transform().localEulerAngles.z, 45);
  EXPECT_FLOAT_EQ(arm->transform().localEulerAngles.z, 0);

  // Once it is gone the first is found again, and nothing writes to the freed object.
  world.Destroy(arm2);
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(arm->transform().localEulerAngles.z, 45);

  // A target moved away is no longer written; one moved in is.
  Sprite(hand).color.a = 1;
  hand->transform().SetParent(nullptr);
  Frame();
  EXPECT_FLOAT_EQ(Sprite(hand).color.a, 1);
  GameObject* hand2 = world.CreateObject("Hand");
  world.Activate(hand2);
  hand2->transform().SetParent(&arm->transform());
  Frame();
  EXPECT_EQ(hand2->GetComponent<SpriteRenderer>(), nullptr);
  // A component added later is found by the tracks that name it.
  hand2->AddComponent<SpriteRenderer>();
  Frame();
  EXPECT_FLOAT_EQ(Sprite(hand2).color.a, 0.25f);
  EXPECT_EQ(Sprite(hand2).sortingOrder, 7);
  // And one removed is no longer written.
  world.Destroy(hand2->GetComponent<SpriteRenderer>());
  Frame();
  Frame();
  EXPECT_EQ(hand2->GetComponent<SpriteRenderer>(), nullptr);
}

}  // namespace
}  // namespace pp
