// The knife thrower: the starting tap, the throw, the fresh knife, contacts and the lost level.
#include "throwing/knife_script.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "mixer/mixer_script.h"
#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/components/camera.h"
#include "platform/components/collider_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "play_fixture.h"
#include "scene/game_manager.h"
#include "scene/life_controller.h"
#include "scene/timer_controller.h"
#include "sound/wow_streak.h"
#include "state/modules.h"
#include "state/saved_keys.h"
#include "targets/rotate_weapon.h"
#include "targets/trignometric_movement.h"

namespace pp {
namespace {

using nlohmann::json;

// Reads the static counter through the type registry by its name, so the tests see the cheer
// streak without an accessor of its own.
int CountPlayWow() {
  return StaticTypeInfo::Find("Modules")->FindField("countPlayWow")->get().get<int>();
}

// Tests drive the knife in two ways: with taps through the host, or by calling its contact handler
// directly with the collider of a chosen object.
class KnifeTest : public PlayTest {
 protected:
  void LaunchEmpty(PlayOptions o = {}) {
    // Without containers no level fruit gets in the knife's way. The options are taken by value,
    // so the patch stays local.
    o.gameManager.merge_patch(content::NoContainers());
    Launch(o);
    Frames(1);
  }
  // The oldest knife comes first. After a throw this is still the flying one, and it becomes the
  // fresh one only when the flying one is destroyed.
  KnifeScript& knife() { return *Knives().front(); }
  // Starts at 0 and goes up by one with each life lost, so it counts lives used and not lives
  // left.
  int LivesUsed() { return Field(*Object("lives")->GetComponent<LifeController>(), "indexNow"); }
  std::vector<json> ServiceCalls() {
    std::vector<json> calls;
    std::ifstream in(dataDir / "services.jsonl");
    // The file holds one JSON object per line. Without a file the list is empty, while a line that
    // does not parse throws and fails the test.
    for (std::string line; std::getline(in, line);) calls.push_back(json::parse(line));
    return calls;
  }
  Collider2D& ColliderOf(const std::string& id) { return *Object(id)->GetComponent<Collider2D>(); }
  std::string VignetteText() { return Object("vignette")->GetComponent<Text>()->text; }
};

TEST_F(KnifeTest, FirstTapStartsTheLevelAndThrowsNothing) {
  Launch();
  Frames(1);
  Tap();
  ASSERT_EQ(Knives().size(), 1u);
  KnifeScript& k = knife();
  EXPECT_EQ(k.Playable, 1);
  // Still waiting: the starting tap must neither mark the knife as thrown nor hand its body over
  // to the physics.
  EXPECT_FALSE(Field(k, "clicked").get<bool>());
  EXPECT_EQ(Object("knife")->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Kinematic);
  EXPECT_TRUE(Logged("Start game"));
  auto& timer = *Object("timer")->GetComponent<TimerController>();
  EXPECT_TRUE(Field(timer, "timeStart").get<bool>());
  // The margin covers the time that ran off in the frame of the tap.
  EXPECT_NEAR(Field(timer, "timeRun").get<float>(), 150, 0.1);
  EXPECT_EQ(Object("camera")->GetComponent<Animator>()->GetInteger("Playable"), 1);
  EXPECT_TRUE(gm().activeFruitCont);
  bool progression = false, tracker = false;
  // Two services have to hear of the start: one gets a progression event with exactly these
  // arguments, the other an event whose record mentions the start anywhere in its text.
  for (const json& call : ServiceCalls()) {
    if (call["operation"] == "ProgressionEvent")
      progression = call["args"] == json{{"status", "start"}, {"progression", "game"}};
    if (call["operation"] == "SendEvent" && call.dump().find("af_StartGame") != std::string::npos)
      tracker = true;
  }
  EXPECT_TRUE(progression);
  EXPECT_TRUE(tracker);
}

TEST_F(KnifeTest, ThrowFliesUpSpinningAndIsReplacedAfterAFifthOfASecond) {
  LaunchEmpty();
  Tap();
  Tap();  // the throw
  ASSERT_EQ(Knives().size(), 1u);
  KnifeScript& thrown = knife();
  // A Ref turns false once its object is destroyed, which the end of the test depends on; a plain
  // pointer could not tell.
  Ref<GameObject> flying = thrown.gameObject();
  EXPECT_TRUE(Field(thrown, "clicked").get<bool>());
  EXPECT_FALSE(flying->GetComponent<TrignometricMovement>()->enabled());
  EXPECT_EQ(flying->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_TRUE(Object("throwSound")->GetComponent<AudioSource>()->isPlaying());
  Frames(2);
  // 1300 units of continuous force on a body of mass 1 for one 0.02 s step.
  EXPECT_NEAR(flying->GetComponent<Rigidbody2D>()->velocity().y, 26, 0.5);
  // -20 degrees in each of the three frames since the throw, whatever their duration.
  const float z = flying->transform().eulerAngles().z * kDegToRad;
  // Sine and cosine are compared because the same turn can be reported as -60 or as 300 degrees.
  EXPECT_NEAR(std::cos(z), std::cos(-60 * kDegToRad), 1e-3);
  EXPECT_NEAR(std::sin(z), std::sin(-60 * kDegToRad), 1e-3);
  Tap();  // before the fresh knife comes: nothing happens
  EXPECT_EQ(Knives().size(), 1u);

  // The two frames and the ignored tap after the throw have used up three frames of the fifth of a
  // second.
  Wait(0.2f - 3.0f / 60);
  ASSERT_EQ(Knives().size(), 2u);
  KnifeScript* fresh = WaitingKnife();
  ASSERT_NE(fresh, nullptr);
  GameObject* copy = fresh->gameObject();
  // The copy keeps the plain name and tag of the original, without a suffix.
  EXPECT_EQ(copy->name, "Knife");
  EXPECT_EQ(copy->tag, "Knife");
  EXPECT_EQ(fresh->Playable, 1);
  // The copy starts with its own throwing state clean but with the level already started, so the
  // next tap throws it.
  EXPECT_EQ(fresh->FruitsDes, 0);
  EXPECT_TRUE(fresh->canSlash);
  EXPECT_FALSE(fresh->cantPlay);
  EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Kinematic);
  EXPECT_TRUE(copy->GetComponent<TrignometricMovement>()->enabled());
  EXPECT_NEAR(copy->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(copy->transform().position().y, -2.5, 0.11);  // within the idle wobble
  Frames(3);
  // The fresh knife must not take over the spin of the one in flight.
  EXPECT_NEAR(copy->transform().eulerAngles().z, 0, 1e-4);

  // Stops a little short of 1.5 s after the throw: 0.2 s passed until the fresh knife, then three
  // frames, and this wait ends at about 1.47 s. The next 0.04 s crosses the limit.
  Wait(1.5f - 0.2f - 4.0f / 60 - 0.02f);
  EXPECT_TRUE(flying) << "gone before 1.5 s";
  Wait(0.04f);
  EXPECT_FALSE(flying);
  EXPECT_EQ(Knives().size(), 1u);
  EXPECT_EQ(Knives().front(), fresh);
}

TEST_F(KnifeTest, TapsAreIgnoredWhileBlockedOrWhileAControlIsSelected) {
  LaunchEmpty({.extra = {{{"name", "Home"},
                          {"id", "home"},
                          {"position", {2, 4, 0}},
                          {"components", {{{"type", "Button"}, {"size", {1, 1}}}}}}}});
  // Starts the level, so that the taps after it would throw if nothing held them back.
  Tap();
  knife().cantPlay = true;
  Tap();
  EXPECT_FALSE(Field(knife(), "clicked").get<bool>());
  knife().cantPlay = false;
  InputFrame onButton;
  onButton.pointerDown = true;
  // The middle of the Home button, so this press selects the control and must not count as a
  // throw.
  onButton.pointerWorld = {2, 4};
  host->SetInput(onButton);
  Frames(1);
  EXPECT_FALSE(Field(knife(), "clicked").get<bool>());
  Tap();  // away from the button: the selection clears and the knife goes
  EXPECT_TRUE(Field(knife(), "clicked").get<bool>());
}

TEST_F(KnifeTest, SelectedKnifeSetsPictureSoundsAndSpin) {
  struct Case {
    int knife;
    const char* picture;
    const char* idle;  // nullptr: the idle sound stays silent
    const char* throwSound;
    bool spins;
  };
  for (const Case& c : {Case{0, "knife_0", "knife_idle", "throw", false},
                        Case{1, "knife_1", nullptr, "throw_2", false},
                        Case{2, "knife_2", nullptr, "throw", true}}) {
    SCOPED_TRACE(c.knife);
    LaunchEmpty();
    // Set after the launch, when the knife is already dressed, so KnifeSpriteChange has to be
    // called for the new selection to show.
    PlayerPrefs::SetInt(SavedKeys::kKnifeSel, c.knife);
    knife().KnifeSpriteChange();
    Frames(1);
    GameObject* k = Object("knife");
    EXPECT_EQ(k->GetComponent<SpriteRenderer>()->sprite->name, c.picture);
    auto* idle = k->GetComponent<AudioSource>();
    EXPECT_EQ(idle->isPlaying(), c.idle != nullptr);
    // Knives without an idle sound have no clip name to compare.
    if (c.idle) {
      EXPECT_EQ(idle->clip->name(), c.idle);
    }
    EXPECT_EQ(Object("throwSound")->GetComponent<AudioSource>()->clip->name(), c.throwSound);
    // Only knife 2 turns while it waits, and it does so through an added RotateWeapon component.
    EXPECT_EQ(k->GetComponent<RotateWeapon>() != nullptr, c.spins);

    Tap();
    Tap();
    Frames(1);
    EXPECT_EQ(k->GetComponent<RotateWeapon>(), nullptr) << "a thrown knife stops turning on itself";
    Wait(0.2f);
    KnifeScript* fresh = WaitingKnife();
    ASSERT_NE(fresh, nullptr);
    // The throw took RotateWeapon off the old knife, so the fresh one must get its own from the
    // selection.
    EXPECT_EQ(fresh->gameObject()->GetComponent<RotateWeapon>() != nullptr, c.spins);
    EXPECT_EQ(fresh->gameObject()->GetComponent<SpriteRenderer>()->sprite->name, c.picture);
  }
}

TEST_F(KnifeTest, FruitContactGreysTheFruitOutAndPlaysItsSound) {
  LaunchEmpty({.extra = {content::Target("target", "Fruits", 1)}});
  // Put aside, so that nothing but the direct call below makes contact.
  Object("target")->transform().SetPosition({4, 0, 0});
  knife().OnTriggerEnter2D(ColliderOf("target"));
  auto* picture = Object("target")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(picture->sprite->name, "circle");
  EXPECT_EQ(picture->color, (Color{1, 1, 1, 0.5f}));
  // With its collider off, the fruit cannot be touched a second time.
  EXPECT_FALSE(ColliderOf("target").enabled());
  EXPECT_TRUE(Object("target")->GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(LivesUsed(), 0);
}

TEST_F(KnifeTest, ABombCostsOneLifeAndTheKnifeIgnoresEverythingAfter) {
  LaunchEmpty({.extra = {content::Target("bomb1", "Boom", 1), content::Target("bomb2", "Boom", 1),
                         content::Target("late", "Fruits", 1)}});
  for (const char* id : {"bomb1", "bomb2", "late"}) Object(id)->transform().SetPosition({4, 0, 0});
  // Puts a cheer on the streak first; from an empty streak the zero checked below would prove
  // nothing.
  WowStreak::CheckPlayWow(false);
  knife().OnTriggerEnter2D(ColliderOf("bomb1"));
  EXPECT_EQ(LivesUsed(), 1);
  EXPECT_TRUE(Object("vignette")->activeSelf());
  EXPECT_EQ(VignetteText(), "BOOM");
  EXPECT_EQ(Object("camera")->GetComponent<CameraShaker>()->activeShakes(), 1);
  EXPECT_TRUE(Logged("Vibrate"));
  EXPECT_EQ(CountPlayWow(), 0) << "a bomb breaks the cheer streak";
  EXPECT_FALSE(ColliderOf("bomb1").enabled());
  EXPECT_EQ(Object("bomb1")->GetComponent<SpriteRenderer>()->sprite->name, "circle");

  // Colliders that stay enabled show that the second bomb and the fruit were not handled at all.
  // The camera contact must not add a miss to the life already lost.
  knife().OnTriggerEnter2D(ColliderOf("bomb2"));
  knife().OnTriggerEnter2D(ColliderOf("late"));
  knife().OnTriggerEnter2D(ColliderOf("camera"));
  EXPECT_EQ(LivesUsed(), 1);
  EXPECT_TRUE(ColliderOf("bomb2").enabled());
  EXPECT_TRUE(ColliderOf("late").enabled());
  EXPECT_EQ(Object("camera")->GetComponent<CameraShaker>()->activeShakes(), 1);
}

TEST_F(KnifeTest, AGoldBombAlsoTakesThirtyPercentOffTheBar) {
  LaunchEmpty({.extra = {content::Target("gold", "BoomGold", 1)}});
  Object("gold")->transform().SetPosition({4, 0, 0});
  SetField(gm(), "SliderValue", 0.5);
  knife().OnTriggerEnter2D(ColliderOf("gold"));
  // The loss is thirty percent of the current fill: 0.5 x 0.7 = 0.35. Thirty percent of a full bar
  // would have left 0.2.
  EXPECT_NEAR(Field(gm(), "SliderValue").get<float>(), 0.35f, 1e-6);
  EXPECT_EQ(LivesUsed(), 1);
  EXPECT_EQ(VignetteText(), "BOOM");
}

TEST_F(KnifeTest, ReachingTheCameraCountsACheerAfterACutAndAMissWithout) {
  LaunchEmpty();
  // Set by hand in place of real cuts; the camera contact only looks at whether the count is zero.
  knife().FruitsDes = 2;
  knife().OnTriggerEnter2D(ColliderOf("camera"));
  EXPECT_EQ(CountPlayWow(), 1);
  EXPECT_EQ(LivesUsed(), 0);
  EXPECT_FALSE(Object("vignette")->activeSelf());

  knife().FruitsDes = 0;
  knife().OnTriggerEnter2D(ColliderOf("camera"));
  // The miss also clears the streak that the contact before had begun.
  EXPECT_EQ(CountPlayWow(), 0);
  EXPECT_EQ(LivesUsed(), 1);
  EXPECT_EQ(VignetteText(), "MISSED");
  Wait(0.3f);
  EXPECT_FALSE(Object("vignette")->activeSelf()) << "the label hides itself";
}

TEST_F(KnifeTest, ContactsAreIgnoredWhileTapsAreBlocked) {
  LaunchEmpty({.extra = {content::Target("mine", "Boom", 1)}});
  Object("mine")->transform().SetPosition({4, 0, 0});
  // Blocks contacts as well as taps: the bomb keeps its collider and the camera takes no life.
  knife().cantPlay = true;
  knife().OnTriggerEnter2D(ColliderOf("mine"));
  knife().OnTriggerEnter2D(ColliderOf("camera"));
  EXPECT_EQ(LivesUsed(), 0);
  EXPECT_TRUE(ColliderOf("mine").enabled());
}

class LostLevelTest : public KnifeTest {
 protected:
  // Two throws that cut nothing use up both lives.
  void MissTwice() {
    // One tap starts the level and the next throws. The later throw needs a single tap, as the
    // level is running by then.
    Tap();
    Tap();
    // Long enough for the knife to reach the camera as a miss and for the fresh one to take its
    // place.
    Wait(0.5f);
    ASSERT_EQ(LivesUsed(), 1);
    Tap();
    // The second miss has happened by now, but the half second before the box has not yet passed,
    // so callers can look at the state in between.
    Wait(0.45f);
  }
};

TEST_F(LostLevelTest, SecondLossStopsTheTimerHidesTheKnifeAndShowsTheBoxHalfASecondLater) {
  LaunchEmpty();
  MissTwice();
  ASSERT_EQ(LivesUsed(), 2);
  EXPECT_FALSE(Field(*Object("timer")->GetComponent<TimerController>(), "timeStart").get<bool>());
  EXPECT_FALSE(Object("failed")->activeSelf());
  // The knife a tap would throw is hidden, not the one still in flight.
  KnifeScript* waiting = WaitingKnife();
  ASSERT_NE(waiting, nullptr);
  // Only the picture is switched off; the knife object stays and is compared again below.
  EXPECT_FALSE(waiting->GetComponent<SpriteRenderer>()->enabled());
  for (KnifeScript* k : Knives()) {
    if (k != waiting) {
      EXPECT_TRUE(k->GetComponent<SpriteRenderer>()->enabled());
    }
  }
  // A lost level takes no throw: not in the delay, not under the box.
  Tap();
  // Had the tap thrown it, this knife would no longer be the waiting one.
  EXPECT_EQ(WaitingKnife(), waiting);
  Wait(0.5f);
  ASSERT_TRUE(Object("failed")->activeSelf());
  Tap();
  // Longer than the 0.2 s after which a throw brings a fresh knife, so a throw under the box would
  // show.
  Wait(0.3f);
  EXPECT_EQ(WaitingKnife(), waiting);
  EXPECT_EQ(LivesUsed(), 2);
  EXPECT_TRUE(Object("video")->activeSelf());
  EXPECT_TRUE(Object("coins")->activeSelf());
  EXPECT_EQ(Object("price")->GetComponent<Text>()->text, "10 COINS?");
  // Neither of these fields is what holds the taps back: the knife still counts as started and is
  // not blocked.
  EXPECT_EQ(knife().Playable, 1);
  for (KnifeScript* k : Knives()) EXPECT_FALSE(k->cantPlay);
}

TEST_F(LostLevelTest, BoxOffersThePriceOfTheNextCoinReviveAndHidesTheVideoAfterFifteen) {
  LaunchEmpty();
  // Two coin revives are already used. The first costs 10, as the test above shows, and the third
  // costs 30.
  Modules::countTimeRebornCoin = 2;
  Modules::countTimeAdAllow = 15;
  // Shown beforehand, so that finding it hidden later is the work of the box.
  Object("video")->SetActive(true);
  MissTwice();
  Wait(0.6f);
  ASSERT_TRUE(Object("failed")->activeSelf());
  EXPECT_FALSE(Object("video")->activeSelf());
  EXPECT_EQ(Object("price")->GetComponent<Text>()->text, "30 COINS?");
}

TEST_F(LostLevelTest, TimeOutOnAKnifeAboutToBeDestroyedStillShowsTheBox) {
  LaunchEmpty();
  Tap();
  Tap();
  // Leaves the knife about 0.3 s to live, less than the half second the box takes to appear.
  Wait(1.2f);
  KnifeScript* flying = host->world().FindObjectOfType<KnifeScript>();
  // Makes sure the search returned the knife in flight and not the fresh one.
  ASSERT_TRUE(Field(*flying, "clicked").get<bool>());
  Ref<GameObject> flyingObject = flying->gameObject();
  flying->SetGameOver();  // as the level timer does when it runs out
  // 1.6 s after the throw the knife is gone, but only 0.4 s have passed since the level was lost,
  // so the box is not due yet.
  Wait(0.4f);
  ASSERT_FALSE(flyingObject) << "destroyed 1.5 s after its throw";
  EXPECT_FALSE(Object("failed")->activeSelf());
  // At 0.55 s after the loss the box is there, so its delay must outlive the knife that started
  // it.
  Wait(0.15f);
  EXPECT_TRUE(Object("failed")->activeSelf());
}

}  // namespace
}  // namespace pp
