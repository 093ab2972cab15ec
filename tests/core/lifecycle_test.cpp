/*
 * Pins down the order in which the world calls a component's life-cycle methods. Each test builds
 * probes, activates or changes them, steps the world and compares the shared journal with an exact
 * list. The journal is cleared between phases so that each list covers one action. A change in the
 * order of calls inside the world therefore shows up here first as a differing list.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/time/time.h"
#include "probe_component.h"

namespace pp::test {
namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal outlives each test, so entries of an earlier one would otherwise appear in this
    // one's lists.
    Journal().clear();
    Time::Reset();
  }
  GameObject* MakeProbe(const std::string& label, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(label, parent);
    // The label is set before activation because Awake already writes it to the journal.
    o->AddComponent<Probe>()->label = label;
    return o;
  }
  World world;
};

TEST_F(LifecycleTest, LoadedObjectsAreAllCreatedBeforeAnyStarts) {
  GameObject* a = MakeProbe("a");
  MakeProbe("b", a);
  world.Activate(a);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  Journal().clear();
  world.Step(1 / 60.0f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, SpawnedCopyIsEnabledAtOnceAndStartsBeforeItsNextFrame) {
  GameObject* a = MakeProbe("a");
  world.Activate(a);
  world.Step(1 / 60.0f);
  Journal().clear();
  GameObject* copy = world.Instantiate(*a);
  // Renamed after Instantiate has returned: entries made during the copying still say "a", later
  // ones say "copy".
  copy->GetComponent<Probe>()->label = "copy";
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));  // label copied from a
  Journal().clear();
  world.Step(1 / 60.0f);
  // The waiting start runs before any update of the frame, even before that of the older object.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"copy.Start", "a.Update", "copy.Update"}));
}

TEST_F(LifecycleTest, DisableEnableAndDestroyOrder) {
  GameObject* a = MakeProbe("a");
  MakeProbe("b", a);
  world.Activate(a);
  world.Step(1 / 60.0f);
  Journal().clear();
  a->SetActive(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
  Journal().clear();
  a->SetActive(true);  // enabled again, never started again
  world.Step(1 / 60.0f);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"a.OnEnable", "b.OnEnable", "a.Update", "b.Update"}));
  Journal().clear();
  Ref<GameObject> ref = a;
  world.Destroy(a);
  EXPECT_TRUE(ref);  // takes effect at the end of the frame
  world.Step(1 / 60.0f);
  EXPECT_FALSE(ref);
  // The doomed objects still get their update in this frame. Destruction then goes from child to
  // parent, the reverse of disabling, and each object is disabled before it is destroyed.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Update", "b.Update", "b.OnDisable",
                                                 "b.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectIsNotCreatedUntilFirstShown) {
  GameObject* a = MakeProbe("a");
  a->SetActive(false);
  world.Activate(a);
  world.Step(1 / 60.0f);
  EXPECT_TRUE(Journal().empty());
  a->SetActive(true);
  // Awake was held back while the object was inactive and runs on the first SetActive(true),
  // without waiting for a step.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DelayedDestroyAndDisabledComponentSkipsUpdate) {
  GameObject* a = MakeProbe("a");
  world.Activate(a);
  Ref<GameObject> ref = a;
  world.Destroy(a, 0.5f);
  a->GetComponent<Probe>()->SetEnabled(false);
  int frames = 0;
  // The frame limit keeps the test from hanging if the object is never destroyed.
  while (ref && frames < 100) {
    world.Step(0.1f);
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // times 0 .. 0.5: destroyed at the end of the frame at 0.5
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.Update"), 0);
}

}  // namespace
}  // namespace pp::test
