/*
 * Exercises a component's delayed calls and coroutines by stepping a World in 0.1 s frames. The
 * fixture attaches a Probe to an active object; the calls it runs land in the shared Journal(),
 * which the tests read back, while the routines report through pointers to locals of the test. The
 * first Step runs the frame at t = 0, so n steps end at t = (n - 1) * 0.1. Journal and clock are
 * global, so both are reset before the world is used.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/time/time.h"
#include "probe_component.h"

namespace pp::test {
namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    Time::Reset();
    obj = world.CreateObject("p");
    probe = obj->AddComponent<Probe>();
    world.Activate(obj);
  }
  // Steps frames of 0.1 s and returns the frame times at which `what` was journaled.
  std::vector<float> TimesOf(const std::string& what, int frames) {
    // Only entries added by the current step are compared, so calls journaled earlier are not
    // counted again. A name journaled twice in one frame gives two equal times.
    std::vector<float> at;
    for (int i = 0; i < frames; ++i) {
      size_t before = Journal().size();
      world.Step(0.1f);
      for (size_t k = before; k < Journal().size(); ++k)
        if (Journal()[k] == what) at.push_back(Time::time());
    }
    return at;
  }
  World world;
  GameObject* obj;
  Probe* probe;
};

TEST_F(SchedulerTest, DelayedCallRunsAtFirstFrameAtOrAfterDueTimeInDueOrder) {
  probe->Invoke("Tock", 0.25f);
  probe->Invoke("Tick", 0.15f);
  world.Step(0.1f);  // t = 0
  world.Step(0.1f);  // t = 0.1
  // A Tick that ran too early would be wiped here and then be missing below, so this also checks
  // that it was not early. Tock was scheduled first, so order of scheduling would give the wrong
  // list.
  Journal().clear();
  world.Step(0.1f);  // t = 0.2: Tick due
  world.Step(0.1f);  // t = 0.3: Tock due
  std::vector<std::string> calls;
  for (auto& s : Journal())
    if (s == "probe.Tick" || s == "probe.Tock") calls.push_back(s);
  EXPECT_EQ(calls, (std::vector<std::string>{"probe.Tick", "probe.Tock"}));
}

TEST_F(SchedulerTest, RepeatingCallsAndCancelByName) {
  probe->InvokeRepeating("Tick", 0, 0.2f);
  probe->Invoke("Tock", 0.35f);
  // Ticks fall at 0, 0.2 and 0.4, hence three.
  auto ticks = TimesOf("probe.Tick", 5);  // frames at 0 .. 0.4
  EXPECT_EQ(ticks.size(), 3u);
  EXPECT_TRUE(probe->IsInvoking("Tick"));
  probe->CancelInvoke("Tick");
  EXPECT_FALSE(probe->IsInvoking("Tick"));
  EXPECT_TRUE(TimesOf("probe.Tick", 5).empty());
}

TEST_F(SchedulerTest, DestroyingTheObjectCancelsItsCalls) {
  probe->Invoke("Tick", 0.3f);
  world.Destroy(obj);
  world.Step(0.1f);
  // Six frames in all reach t = 0.5, well past the due time of 0.3.
  for (int i = 0; i < 5; ++i) world.Step(0.1f);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe.Tick"), 0);
}

// Never returns by itself; it ends when the scheduler drops it. The counter must outlive every
// step that may resume it.
Routine CountEvery(int* n, float seconds) {
  for (;;) {
    co_await WaitForSeconds(seconds);
    ++*n;
  }
}

// The predicate is taken by value so that it lives in the coroutine frame; a reference to the
// caller's temporary would dangle after the first suspension.
Routine WaitThenSet(bool* flag, std::function<bool()> until) {
  co_await WaitUntil(std::move(until));
  *flag = true;
}

Routine EndOfFrame(std::vector<std::string>* log) {
  log->push_back("before");
  co_await WaitForEndOfFrame();
  log->push_back("end of frame");
}

TEST_F(SchedulerTest, RoutinesWaitSecondsUntilAndEndOfFrame) {
  int n = 0;
  probe->StartCoroutine(CountEvery(&n, 0.25f));
  bool flag = false;
  int gate = 0;
  probe->StartCoroutine(WaitThenSet(&flag, [&] { return gate > 0; }));
  std::vector<std::string> log;
  probe->StartCoroutine(EndOfFrame(&log));
  EXPECT_EQ(log, std::vector<std::string>{"before"});  // runs at once up to its first wait
  world.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "end of frame"}));
  // Each wait counts from the frame that resumed the routine. Counted from the due time, the
  // second would end at 0.5 and n would already be 2.
  for (int i = 0; i < 5; ++i) world.Step(0.1f);  // t = 0.5
  EXPECT_EQ(n, 1);                               // resumed at 0.3; the next wait ends at 0.55
  EXPECT_FALSE(flag);
  gate = 1;
  world.Step(0.1f);
  EXPECT_TRUE(flag);
  EXPECT_EQ(n, 2);
}

TEST_F(SchedulerTest, RoutinesEndSilentlyWhenTheirObjectIsDisabledOrDestroyed) {
  int n = 0;
  probe->StartCoroutine(CountEvery(&n, 0.1f));
  world.Step(0.1f);
  world.Step(0.1f);
  int seen = n;
  obj->SetActive(false);
  // Checked without a step in between: disabling drops the routine at once. After Destroy below,
  // one step is allowed first.
  EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
  obj->SetActive(true);
  for (int i = 0; i < 5; ++i) world.Step(0.1f);
  EXPECT_EQ(n, seen);  // re-enabling does not bring the routine back
  probe->StartCoroutine(CountEvery(&n, 0.1f));
  world.Destroy(obj);
  world.Step(0.1f);
  EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

}  // namespace
}  // namespace pp::test
