/*
 * Drives AnimatorRuntime in fixed time steps over the shared test controller and checks the state,
 * the normalized time, the events fired and the properties written. An update first looks for a
 * transition, then advances time in the resulting state and reports to the sink. Setting a
 * parameter therefore shows its effect at the next update, whereas Play changes the state at once.
 * The expected numbers follow from an Idle clip of 1 s that loops and a Hit clip of 0.5 s that
 * does not.
 */
#include "platform/anim/animator_runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "animator_test_support.h"
#include "platform/log/log.h"

namespace pp {
namespace {

using test::RecordingSink;
using Events = std::vector<std::string>;

class AnimatorRuntimeTest : public ::testing::Test {
 protected:
  AnimatorRuntimeTest()
      : controller_(AnimatorController::FromJson(test::TestControllerJson(), "test")),
        anim_(controller_) {}

  void Update(float dt) { anim_.Update(dt, sink_); }

  // Must stay declared before anim_, which is built from it; members are initialized in order of
  // declaration.
  std::shared_ptr<const AnimatorController> controller_;
  AnimatorRuntime anim_;
  // Gathers across updates: TakeEvents empties the events, but properties stay until a test clears
  // them.
  RecordingSink sink_;
};

TEST_F(AnimatorRuntimeTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  Update(0.1f);
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");
  anim_.SetTrigger("FruitHit");
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");  // transitions wait for the next update
  Update(0.25f);
  EXPECT_EQ(anim_.CurrentStateName(), "Hit");
  // The update that takes the transition also spends its time in the new state: 0.25 s of a 0.5 s
  // clip is 0.5.
  EXPECT_FLOAT_EQ(anim_.NormalizedTime(), 0.5f);
  Update(0.25f);
  Update(0.25f);  // exit time reached: back to Idle
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");
  Update(0.25f);
  EXPECT_EQ(anim_.CurrentStateName(), "Idle") << "the trigger was consumed by the first transition";
}

TEST_F(AnimatorRuntimeTest, TriggerStaysSetUntilATransitionUsesItOrItIsReset) {
  anim_.Play("Play");
  anim_.SetTrigger("FruitHit");  // Play has no transition on it
  // This update leaves Play on another condition and must not use up the trigger, so the next one
  // can still take Idle to Hit.
  Update(0.1f);
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");  // Playable != 1
  Update(0.1f);
  EXPECT_EQ(anim_.CurrentStateName(), "Hit");

  anim_.Play("Idle");
  anim_.SetTrigger("FruitHit");
  anim_.ResetTrigger("FruitHit");
  Update(0.1f);
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");
}

TEST_F(AnimatorRuntimeTest, ConditionModesOnEveryParameterType) {
  struct Case {
    const char* what;
    std::function<void(AnimatorRuntime&)> set;
    const char* expected;
  };
  // The cases build on the defaults Playable 0, Open true and Speed 0.5. That is why Playable 5
  // alone does not reach Fast, and why Closed keeps its state until Speed is lowered.
  const Case cases[] = {
      {"int equals (any state)", [](auto& a) { a.SetInteger("Playable", 1); }, "Play"},
      {"int equals fails", [](auto& a) { a.SetInteger("Playable", 2); }, "Idle"},
      {"int greater needs the float too", [](auto& a) { a.SetInteger("Playable", 5); }, "Idle"},
      {"int greater and float greater",
       [](auto& a) {
         a.SetInteger("Playable", 5);
         a.SetFloat("Speed", 2);
       },
       "Fast"},
      {"int less", [](auto& a) { a.SetInteger("Playable", -3); }, "High"},
      {"int less at the bound", [](auto& a) { a.SetInteger("Playable", -2); }, "Idle"},
      {"bool ifNot", [](auto& a) { a.SetBool("Open", false); }, "Closed"},
      {"bool if alone is not enough", [](auto& a) { a.Play("Closed"); }, "Closed"},
      {"bool if and float less",
       [](auto& a) {
         a.Play("Closed");
         a.SetFloat("Speed", -1);
       },
       "Idle"},
  };
  for (const auto& c : cases) {
    // A new runtime per case, so parameters set by one do not reach the next; the controller is
    // only read and can be shared.
    AnimatorRuntime anim(controller_);
    c.set(anim);
    anim.Update(0.1f, sink_);
    EXPECT_EQ(anim.CurrentStateName(), c.expected) << c.what;
  }
}

TEST_F(AnimatorRuntimeTest, IntParameterDrivesStateBothWays) {
  EXPECT_EQ(anim_.GetInteger("Playable"), 0);
  anim_.SetInteger("Playable", 1);
  EXPECT_EQ(anim_.GetInteger("Playable"), 1);
  Update(0.1f);
  EXPECT_EQ(anim_.CurrentStateName(), "Play");
  Update(0.1f);  // the any-state transition may not restart its own target
  EXPECT_EQ(anim_.CurrentStateName(), "Play");
  // Two steps of 0.1 add up to 0.2; a restart by the any-state transition would show 0.1.
  EXPECT_NEAR(anim_.NormalizedTime(), 0.2f, 1e-6f);
  anim_.SetInteger("Playable", 0);
  Update(0.1f);
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");
}

TEST_F(AnimatorRuntimeTest, ExitTimeIsCheckedBeforeTimeAdvances) {
  anim_.Play("Hit");
  const char* expected[] = {"Hit", "Hit", "Idle"};
  // The second step reaches exactly 1 but the exit was tested before it, so Hit remains. The third
  // step leaves first and gives its whole 0.25 s to the 1 s Idle clip.
  const float normalized[] = {0.5f, 1, 0.25f};
  for (int i = 0; i < 3; ++i) {
    Update(0.25f);
    EXPECT_EQ(anim_.CurrentStateName(), expected[i]) << "update " << i;
    EXPECT_FLOAT_EQ(anim_.NormalizedTime(), normalized[i]) << "update " << i;
  }
}

TEST_F(AnimatorRuntimeTest, NonLoopingClipHoldsItsLastFrameAndFiresEachEventOnce) {
  anim_.Play("Fast");  // the Hit clip at double speed, with no way out
  // At double speed 0.15 s covers 0.3 s of the clip, so the value is 4 * 0.3 = 1.2. The next step
  // reaches 0.6 s, past the end, and the value holds at 2.
  Update(0.15f);
  EXPECT_EQ(sink_.TakeEvents(), (Events{"HitStart"}));
  ASSERT_EQ(sink_.properties.size(), 1u);
  EXPECT_EQ(sink_.properties[0].path, "");
  EXPECT_EQ(sink_.properties[0].property, "localPosition.y");
  EXPECT_NEAR(sink_.properties[0].value, 1.2f, 1e-5f);  // linear: 4 per second of clip
  Update(0.15f);
  EXPECT_EQ(sink_.TakeEvents(), (Events{"HitEnd"}));
  EXPECT_FLOAT_EQ(sink_.properties.back().value, 2);
  Update(0.5f);
  Update(0.5f);
  EXPECT_TRUE(sink_.TakeEvents().empty());
  // A clip that has ended still writes its property: four updates, four values.
  EXPECT_EQ(sink_.properties.size(), 4u);
  EXPECT_FLOAT_EQ(sink_.properties.back().value, 2);
  EXPECT_NEAR(anim_.NormalizedTime(), 5.2f, 1e-5f);  // 2.6 s of clip time over 0.5 s
  EXPECT_EQ(anim_.CurrentStateName(), "Fast");
}

TEST_F(AnimatorRuntimeTest, LoopingClipFiresItsEventsOncePerPass) {
  Events fired;
  for (int i = 0; i < 8; ++i) {
    Update(0.25f);
    for (auto& e : sink_.TakeEvents()) fired.push_back(std::to_string(i) + ":" + e);
  }
  // Begin at 0 fires on the first update and again as each pass starts (at 1.0 and 2.0);
  // Mid at 0.5 once per pass.
  EXPECT_EQ(fired, (Events{"0:Begin", "1:Mid(7)", "3:Begin", "5:Mid(7)", "7:Begin"}));
}

TEST_F(AnimatorRuntimeTest, OneLongUpdateReplaysEveryPassCrossed) {
  // 2.6 s crosses two loop points, so three passes have begun and each has gone beyond Mid at 0.5.
  // The curves, by contrast, are sampled once, at the final time.
  Update(2.6f);
  EXPECT_EQ(sink_.TakeEvents(), (Events{"Begin", "Mid(7)", "Begin", "Mid(7)", "Begin", "Mid(7)"}));
  // Sampled at 0.6 of the pass: the line 1 + 2t.
  EXPECT_NEAR(sink_.properties[0].value, 2.2f, 1e-4f);
  EXPECT_EQ(sink_.properties[1].path, "Fill/Glow");
  EXPECT_FLOAT_EQ(sink_.properties[1].value, 0.5f);
}

// States sharing a clip get tracks of their own; states without a clip take no numbers.
TEST_F(AnimatorRuntimeTest, CurvesAreNumberedAcrossTheControllersStates) {
  EXPECT_EQ(controller_->trackCount(), 4u);  // Idle 2, Hit 1, Fast 1
  const struct {
    const char* state;
    std::vector<size_t> tracks;
  } cases[] = {{"Idle", {0, 1}}, {"Hit", {2}}, {"Fast", {3}}, {"Closed", {}}};
  for (const auto& c : cases) {
    anim_.Play(c.state);
    // Drops the samples of the previous state, so the list below holds one update of this state
    // alone.
    sink_.properties.clear();
    Update(0.01f);
    std::vector<size_t> tracks;
    for (const auto& p : sink_.properties) tracks.push_back(p.track);
    EXPECT_EQ(tracks, c.tracks) << c.state;
  }
}

TEST_F(AnimatorRuntimeTest, PlayRestartsFromTheStartEvenInTheSameState) {
  anim_.Play("Hit");
  Update(0.4f);
  EXPECT_EQ(sink_.TakeEvents(), (Events{"HitStart"}));
  anim_.Play("Hit");
  EXPECT_EQ(anim_.CurrentStateName(), "Hit");
  EXPECT_FLOAT_EQ(anim_.NormalizedTime(), 0);
  // HitStart firing again shows that Play also resets which events are due, not just the clock.
  Update(0.05f);
  EXPECT_EQ(sink_.TakeEvents(), (Events{"HitStart"}));

  // The start position is a fraction of the clip. An event exactly there still fires, while Begin,
  // which lies before it, does not.
  anim_.Play("Idle", 0.5f);
  EXPECT_FLOAT_EQ(anim_.NormalizedTime(), 0.5f);
  Update(0.1f);
  EXPECT_EQ(sink_.TakeEvents(), (Events{"Mid(7)"}));
}

TEST_F(AnimatorRuntimeTest, PlayFromAnEventHandlerDropsTheOldStatesRemainingEvents) {
  struct PlayOnBegin : RecordingSink {
    AnimatorRuntime* anim = nullptr;
    void FireEvent(const AnimationEvent& e) override {
      RecordingSink::FireEvent(e);
      if (e.functionName == "Begin") anim->Play("Hit");
      // If this nested call ran, it would move Hit forward by a second and fire its events inside
      // the outer update.
      anim->Update(1, *this);  // nested: ignored
    }
  } sink;
  sink.anim = &anim_;
  // Begin switches to Hit while Mid of Idle is still waiting; Mid must be dropped because its
  // state is no longer playing. Hit's own first event comes with the next update.
  anim_.Update(0.6f, sink);  // Begin and Mid are both due
  EXPECT_EQ(sink.TakeEvents(), (Events{"Begin"}));
  EXPECT_EQ(anim_.CurrentStateName(), "Hit");
  anim_.Update(0.1f, sink);
  EXPECT_EQ(sink.TakeEvents(), (Events{"HitStart"}));
}

TEST_F(AnimatorRuntimeTest, RebindReturnsToDefaultsFromTheStart) {
  anim_.SetInteger("Playable", 1);
  anim_.SetBool("Open", false);
  anim_.SetFloat("Speed", 3);
  Update(0.3f);
  anim_.Rebind();
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(anim_.NormalizedTime(), 0);
  EXPECT_EQ(anim_.GetInteger("Playable"), 0);
  EXPECT_TRUE(anim_.GetBool("Open"));
  EXPECT_FLOAT_EQ(anim_.GetFloat("Speed"), 0.5f);
  // Discards the events fired before the rebind, so the Begin expected below can only come from
  // the restarted clip.
  sink_.TakeEvents();
  Update(0.1f);
  EXPECT_EQ(sink_.TakeEvents(), (Events{"Begin"}));
}

TEST_F(AnimatorRuntimeTest, UnknownNamesAndWrongTypesAreLoggedOnceAndChangeNothing) {
  std::vector<std::string> lines;
  SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  anim_.SetTrigger("Nope");
  anim_.SetTrigger("Nope");
  EXPECT_EQ(anim_.GetInteger("Nope"), 0);
  anim_.SetInteger("FruitHit", 1);  // a trigger, not an int
  anim_.SetBool("FruitHit", true);
  // Reading a parameter as the wrong type gives false or 0, the same as an unknown name.
  EXPECT_FALSE(anim_.GetBool("Playable"));
  EXPECT_FLOAT_EQ(anim_.GetFloat("Missing"), 0);
  anim_.Play("NoSuchState");
  anim_.Play("NoSuchState");
  // Removed before the checks because the sink writes into the local vector, which ends with this
  // test.
  SetLogSink(nullptr);

  // Nine calls but five lines: reports are counted by name, so the wrong setters on FruitHit share
  // one line, and so do the three calls with Nope.
  EXPECT_EQ(lines.size(), 5u);  // Nope, FruitHit, Playable, Missing, NoSuchState
  for (const auto& l : lines) EXPECT_NE(l.find("animator 'Test'"), std::string::npos) << l;
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");
  Update(0.1f);
  EXPECT_EQ(anim_.CurrentStateName(), "Idle");
}

TEST_F(AnimatorRuntimeTest, BadTimesAreIgnored) {
  anim_.Play("Idle", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(anim_.NormalizedTime(), 0);
  // Time neither runs backwards nor jumps to infinity; a refused step leaves the clock at 0, as
  // does the NaN start position above.
  Update(-1);
  Update(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(anim_.NormalizedTime(), 0);
}

}  // namespace
}  // namespace pp
