// The target's side of a knife's contact: cut fruits score and fly apart, bombs explode.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/components/collider_2d.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/core/world.h"
#include "platform/time/random.h"
#include "platform/ui/text.h"
#include "play_fixture.h"
#include "scene/game_manager.h"
#include "scene/life_controller.h"
#include "state/modules.h"
#include "throwing/fruit_blast_script.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

using nlohmann::json;

// Targets that stay put in the knife's line, bottom to top.
json Line(const std::vector<std::pair<std::string, std::string>>& targets, int xScore = 1) {
  // Heights go up by 1.3 from -0.9, so three targets stand at -0.9, 0.4 and 1.7 and the knife
  // meets them in list order.
  json objects = json::array();
  float y = -0.9f;
  for (const auto& [id, tag] : targets) {
    json t = content::Target(id, tag, 1, {{"xScore", xScore}});
    t["position"] = {0, y, 0};
    objects.push_back(t);
    y += 1.3f;
  }
  return objects;
}

// Plays real throws in a level without fruit containers, so the knife meets only the targets a
// test places, and then looks at what was released to the scene root.
class FruitBlastTest : public PlayTest {
 protected:
  void Throw(const PlayOptions& base) {
    PlayOptions o = base;
    // Patched on a copy, so the caller's options stay as they were and only the container settings
    // are replaced.
    o.gameManager.merge_patch(content::NoContainers());
    Launch(o);
    Frames(1);
    // The first tap only starts the level; the second one throws.
    Tap();
    Tap();
  }
  // The thrown knife is first in the list until it is destroyed 1.5 s after its throw; after that
  // the same call would return the fresh one.
  KnifeScript& thrown() { return *Knives().front(); }
  std::string Popup(const std::string& id) {
    // The pop-up (child 3) is released to the scene root under its own name.
    for (const auto& o : host->world().objects())
      if (o->name == "Popup" && !o->transform().parent() && o->activeSelf() &&
          o->transform().childCount() > 0 && !o->isDestroyed()) {
        // Released pop-ups all have the same name, so one is matched to its target by height. A
        // margin of 0.05 is enough to tell targets apart that stand 1.3 from each other.
        if (o->transform().position().y > Object(id)->transform().position().y - 0.05f &&
            o->transform().position().y < Object(id)->transform().position().y + 0.05f)
          return o->transform().GetChild(0)->gameObject()->GetComponent<Text>()->text;
      }
    return "<none>";
  }
  // Counts only objects without a parent, so a part still attached to its target does not count as
  // released.
  int Released(const char* name) {
    int n = 0;
    for (const auto& o : host->world().objects())
      if (o->name == name && !o->transform().parent() && !o->isDestroyed()) ++n;
    return n;
  }
};

TEST_F(FruitBlastTest, OneKnifeCuttingThreeFruitsScoresOneTwoThreeTimesTheWeights) {
  struct Case {
    int xSpeed, xScore;
  };
  for (const Case& c : {Case{1, 1}, Case{3, 1}, Case{1, 2}}) {
    SCOPED_TRACE(std::string("xSpeed ").append(std::to_string(c.xSpeed)) +
                 std::string(" xScore ").append(std::to_string(c.xScore)));
    Throw({.extra = Line({{"a", "Fruits"}, {"b", "Fruits"}, {"c", "Fruits"}}, c.xScore)});
    // Set once the throw is made but before the knife reaches the first fruit, so it applies to
    // all three cuts.
    Modules::xSpeed = c.xSpeed;
    Wait(0.2f);
    EXPECT_EQ(thrown().FruitsDes, 3);
    // The pop-ups show 1, 2 and 3 units. With xSpeed 3 and xScore 1 the unit is 3, so they read
    // +3, +6 and +9 and the score is 18.
    const int unit = c.xSpeed * c.xScore;
    EXPECT_EQ(Popup("a"), std::string("+").append(std::to_string(unit)));
    EXPECT_EQ(Popup("b"), std::string("+").append(std::to_string(2 * unit)));
    EXPECT_EQ(Popup("c"), std::string("+").append(std::to_string(3 * unit)));
    EXPECT_EQ(gm().ScoreCount, 6 * unit);
    EXPECT_EQ(Object("score")->GetComponent<Text>()->text, std::to_string(6 * unit));
    // Level 1: each cut adds 0.1 x xSpeed x the target's weight, not x the cut count.
    EXPECT_NEAR(Field(gm(), "SliderValue").get<float>(), 3 * 0.1f * unit, 1e-5);
    // By now the knife has flown on to the camera; having cut something, it costs no life there.
    Wait(0.3f);
    EXPECT_EQ(Field(*Object("lives")->GetComponent<LifeController>(), "indexNow"), 0);
  }
}

TEST_F(FruitBlastTest, CutReleasesUprightPartsThatFlyApartAndTheMarkStays) {
  Throw({.extra = Line({{"a", "Fruits"}})});
  // Tilts the fruit while the knife is still on its way, so the halves come off a turned parent
  // and must still fly to their own sides.
  Object("a")->transform().localEulerAngles.z = 40;
  Wait(0.1f);
  ASSERT_EQ(thrown().FruitsDes, 1);
  GameObject* fruit = Object("a");
  // The parts have all left, yet the fruit object itself must live on.
  EXPECT_EQ(fruit->transform().childCount(), 0);
  EXPECT_FALSE(fruit->isDestroyed());
  EXPECT_EQ(Released("Splash"), 1);
  EXPECT_EQ(Released("Popup"), 1);
  GameObject* right = nullptr;
  GameObject* left = nullptr;
  // There is only one fruit in the scene, so each half's name identifies it.
  for (const auto& o : host->world().objects()) {
    if (o->name == "HalfR") right = o.get();
    if (o->name == "HalfL") left = o.get();
  }
  // Fatal, because both pointers are dereferenced below.
  ASSERT_TRUE(right && left);
  EXPECT_EQ(right->transform().parent(), nullptr);
  EXPECT_TRUE(right->activeInHierarchy());
  EXPECT_GT(right->GetComponent<Rigidbody2D>()->velocity().x, 0);
  EXPECT_LT(left->GetComponent<Rigidbody2D>()->velocity().x, 0);
  Wait(2.0f);
  EXPECT_EQ(Released("Splash"), 0) << "the splash goes after 2 s";
  EXPECT_EQ(Released("Popup"), 0) << "the pop-up goes after 2 s";
}

TEST_F(FruitBlastTest, BombExplodesAndTheKnifeCutsNothingAfterIt) {
  Throw({.extra = Line({{"a", "Fruits"}, {"mine", "Boom"}, {"c", "Fruits"}})});
  ::testing::internal::CaptureStderr();
  Wait(0.2f);
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  // Only the fruit below the bomb was cut; the bomb does not add to the count.
  EXPECT_EQ(thrown().FruitsDes, 1);
  EXPECT_FALSE(thrown().canSlash);
  EXPECT_TRUE(Logged("Xu ly boom no"));
  EXPECT_EQ(terminal.find("Xu ly boom no"), std::string::npos)
      << "the log file's, not the terminal's";
  // Like a cut fruit, the bomb gives up its children while its own object stays.
  EXPECT_EQ(Object("mine")->transform().childCount(), 0);
  EXPECT_FALSE(Object("mine")->isDestroyed());
  EXPECT_EQ(Object("c")->transform().childCount(), 4) << "the fruit after the bomb is not cut";
  GameObject* effect = host->world().Find("Explosion");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().localScale, (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_NEAR(effect->transform().position().y, Object("mine")->transform().position().y, 1e-4);
  // Gives the knife time to pass the last fruit and reach the camera, where a knife that cut
  // nothing would lose a second life.
  Wait(0.4f);
  EXPECT_EQ(Field(*Object("lives")->GetComponent<LifeController>(), "indexNow"), 1)
      << "the bomb's life only; reaching the camera afterwards costs nothing";
  // Together with the waits before, this makes 3.3 s since the throw, enough for an effect of 3 s
  // that began shortly after it.
  Wait(2.7f);
  EXPECT_EQ(host->world().Find("Explosion"), nullptr) << "the effect is gone after 3 s";
}

TEST_F(FruitBlastTest, OnlyAKnifeThatCanSlashCuts) {
  Throw({.extra = {content::Target("a", "Fruits", 1),
                   {{"name", "Stone"},
                    {"id", "stone"},
                    {"tag", "Knife"},
                    {"components", {{{"type", "CircleCollider2D"}}}}}}});
  // Moved out of the knife's line, so the only contacts are the ones made by hand below.
  Object("a")->transform().SetPosition({4, 0, 0});
  auto& blast = *Object("a")->GetComponent<FruitBlastScript>();
  // Carrying the Knife tag is not enough to cut: this collider's object has no KnifeScript.
  blast.OnTriggerEnter2D(*Object("stone")->GetComponent<Collider2D>());  // no KnifeScript
  blast.OnTriggerEnter2D(*Object("camera")->GetComponent<Collider2D>());
  KnifeScript& k = thrown();
  k.canSlash = false;
  blast.OnTriggerEnter2D(*k.GetComponent<Collider2D>());
  // Four children means the fruit is whole; a cut would have released them all.
  EXPECT_EQ(Object("a")->transform().childCount(), 4);
  EXPECT_EQ(k.FruitsDes, 0);
  EXPECT_EQ(gm().ScoreCount, 0);
}

// Spin set-up over many targets in a bare world (no physics: only the motors' values matter),
// with a fixed seed and frequencies with wide margins.
class TargetSpinTest : public ::testing::Test {
 protected:
  std::vector<FruitBlastScript*> Spawn(int n, const json& blast) {
    // Seeding in each call gives the same draws on every run, so the frequency checks cannot fail
    // by chance from one run to the next.
    Random::InitState(7);
    std::vector<FruitBlastScript*> out;
    for (int i = 0; i < n; ++i) {
      GameObject* o = world.CreateObject("Target");
      // The motor has to be there before the target starts; its torque of 1000 serves to show that
      // only the speed is changed.
      o->AddComponent<HingeJoint2D>()->SetMotor({0, 1000});
      auto* t = o->AddComponent<FruitBlastScript>();
      // An empty value leaves the component's own curve list untouched, which is the case without
      // curves.
      if (!blast.empty()) PlayTest::SetField(*t, "animationCurves", blast);
      world.Activate(o);
      out.push_back(t);
    }
    // One frame lets the targets start and choose their spin before a test looks at them.
    world.Step(1.0f / 60);
    return out;
  }
  // This fixture does not derive from PlayTest, so access to private fields is borrowed through
  // its public static helper.
  static json Field(const Component& c, const char* name) { return PlayTest::Field(c, name); }
  World world;
};

TEST_F(TargetSpinTest, WithoutCurvesEveryTargetSpinsAtAConstantSpeedFromMinus99To100) {
  std::vector<int> seen(201, 0);
  for (FruitBlastScript* t : Spawn(1500, json::object())) {
    EXPECT_FALSE(Field(*t, "useCurves").get<bool>());
    const float speed = t->GetComponent<HingeJoint2D>()->motor().motorSpeed;
    // Fatal, since a speed outside this range could index beyond the tally below.
    ASSERT_GE(speed, -99);
    ASSERT_LE(speed, 100);
    EXPECT_EQ(speed, t->mot.motorSpeed);
    EXPECT_EQ(t->GetComponent<HingeJoint2D>()->motor().maxMotorTorque, 1000) << "torque kept";
    // Shifted by 100 to index the tally: -99 goes to 1 and 100 goes to 200. With 1500 draws over
    // 200 values each is expected between seven and eight times.
    ++seen[static_cast<int>(speed) + 100];
  }
  EXPECT_EQ(seen[0], 0);
  EXPECT_GT(seen[1], 0) << "-99 is drawn";
  EXPECT_GT(seen[200], 0) << "100 is drawn";
}

TEST_F(TargetSpinTest, WithCurvesAboutHalfTheTargetsFollowACurve) {
  // Two curves, each a list of time and value pairs. All values are above zero, so a motor that
  // follows either one has a positive speed.
  const json blast = {{{0, 0.2}, {1, 0.3}}, {{0, 0.1}, {2, 0.4}}};
  int curved = 0;
  const auto targets = Spawn(1000, blast);
  for (FruitBlastScript* t : targets) {
    if (!Field(*t, "useCurves").get<bool>()) continue;
    ++curved;
    const int speedCurves = Field(*t, "speedCurves");
    EXPECT_GE(speedCurves, 300);
    EXPECT_LE(speedCurves, 499);
    const int index = Field(*t, "indexCurves");
    EXPECT_TRUE(index == 0 || index == 1);
  }
  // Half of 1000 is 500, with 70 allowed either way.
  EXPECT_GT(curved, 430);
  EXPECT_LT(curved, 570);
  // A curve-spun target's motor follows its curve from the first frame.
  for (FruitBlastScript* t : targets)
    if (Field(*t, "useCurves").get<bool>()) {
      EXPECT_GT(t->GetComponent<HingeJoint2D>()->motor().motorSpeed, 0);
      // One curve-spun target is enough for this check.
      break;
    }
}

}  // namespace
}  // namespace pp
