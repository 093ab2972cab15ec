// The mixer: counting the "Cutted" pieces, the completed cocktail and the next container, the
// container choice, the clear at level end, and the pieces turning solid.
#include <map>
#include <string>
#include <vector>

#include "mixer/mixer_script.h"
#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/components/collider_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "play_fixture.h"
#include "scene/game_manager.h"
#include "state/modules.h"
#include "state/saved_keys.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

using nlohmann::json;

// A cut piece as the blast releases it, with its juice splash. Its FruitCutted names the juice
// and stays off, so the piece keeps its place until it is handed to the mixer.
json Piece(const std::string& id, const char* tag, Color juice) {
  // The splash id is the piece id plus "Juice": Piece("p1", ...) makes a child "p1Juice" and its
  // FruitCutted refers to "#p1Juice". Tests find the splash under that name, so both uses have to
  // change together.
  return {
      {"name", id},
      {"id", id},
      {"tag", tag},
      {"position", {3, 3, 0}},
      {"components",
       {{{"type", "Rigidbody2D"}, {"gravityScale", 0}, {"bodyType", 1}},
        {{"type", "CircleCollider2D"}, {"radius", 0.2}, {"isTrigger", true}},
        {{"type", "FruitCutted"}, {"enabled", false}, {"juice", "#" + id + "Juice"}}}},
      {"children",
       {{{"name", "Juice"},
         {"id", id + "Juice"},
         {"active", false},
         {"components",
          {{{"type", "ParticleSystem"}, {"startColor", {juice.r, juice.g, juice.b, juice.a}}}}}}}}};
}

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

class MixerTest : public PlayTest {
 protected:
  // The three counted pieces have different colours, so the colour of a lit layer tells which
  // piece lit it. The extras reuse red and green.
  void LaunchWithPieces() {
    Launch({.extra = {Piece("p1", "Cutted", kRed), Piece("p2", "Cutted", kGreen),
                      Piece("p3", "Cutted", kBlue), Piece("x1", "CuttedExtra", kRed),
                      Piece("x2", "CuttedExtra", kGreen)}});
    Frames(1);
  }
  // Calls the trigger handler directly with the piece's collider, so no physics contact is needed.
  // Object(id) is dereferenced unchecked: the piece must still exist, and it is destroyed soon
  // after arriving, so each id can arrive once.
  void Arrive(const std::string& id) {
    mixer().OnTriggerEnter2D(*Object(id)->GetComponent<Collider2D>());
  }
  // The layers are the children of the mixer's first child, in the order they fill: the first
  // counted piece lights index 0.
  GameObject* Layer(int i) {
    return Object("mixer")->transform().GetChild(0)->GetChild(i)->gameObject();
  }
  std::vector<bool> Lit() {
    std::vector<bool> lit;
    for (int i = 0; i < 8; ++i) lit.push_back(Layer(i)->activeSelf());
    return lit;
  }
  // The tests use 1 for a level in play and 0 for a level that is over. The mixer's delayed step
  // after a full cocktail depends on it.
  void SetCameraPlayable(int v) {
    Object("camera")->GetComponent<Animator>()->SetInteger("Playable", v);
  }
  // Needs at least one knife in the scene, since the result is dereferenced unchecked. With
  // several knives it doesn't say which one comes back; use Knives() or WaitingKnife() then.
  KnifeScript& knife() { return *host->world().FindObjectOfType<KnifeScript>(); }
};

TEST_F(MixerTest, ThreeFruitsCompleteOnTheThirdCuttedPieceAndExtrasNeverCount) {
  LaunchWithPieces();
  SetCameraPlayable(1);
  // Set by hand after the launch, so the cocktail completes at exactly three counted pieces
  // whatever container the scene has.
  Modules::TotalFruit = 3;
  EXPECT_EQ(Lit(), std::vector<bool>(8, false));
  // A Ref tests false once its object is destroyed, so it can still be asked about after the piece
  // is gone. A raw pointer would dangle.
  Ref<GameObject> x1 = Object("x1");
  Ref<GameObject> x1Juice = Object("x1Juice");
  Arrive("x1");
  EXPECT_EQ(mixer().FruitCount, 0);
  EXPECT_TRUE(x1Juice->activeSelf());
  // The splash is detached from the piece because it has to outlive it: the piece goes after 0.02
  // s, the splash after 1 s.
  EXPECT_EQ(x1Juice->transform().parent(), nullptr);
  EXPECT_TRUE(x1Juice->transform().position().ApproxEquals({-1.8f, -1.6f, 0}));
  EXPECT_EQ(Lit(), std::vector<bool>(8, false));

  Ref<GameObject> p1Juice = Object("p1Juice");
  Arrive("p1");
  EXPECT_EQ(mixer().FruitCount, 1);
  EXPECT_TRUE(Layer(0)->activeSelf());
  EXPECT_EQ(Layer(0)->GetComponent<SpriteRenderer>()->color, kRed);
  EXPECT_EQ(p1Juice->transform().parent(), nullptr);
  EXPECT_TRUE(p1Juice->transform().position().ApproxEquals({-1.8f, -1.8f, 0}));
  Frames(2);
  EXPECT_FALSE(x1) << "a piece goes 0.02 s after it arrives";
  EXPECT_EQ(Object("mixer")->GetComponent<Animator>()->currentStateName(), "MixerHit");
  // An extra between two counted pieces: the count stays at 1 here, reaches 2 with p2, and only p3
  // completes the cocktail.
  Arrive("x2");
  Arrive("p2");
  EXPECT_FALSE(knife().cantPlay);
  Arrive("p3");
  // The third piece matches TotalFruit, so the count is back at 0 at once, while the layers stay
  // lit until the next container.
  EXPECT_EQ(mixer().FruitCount, 0);
  EXPECT_TRUE(knife().cantPlay) << "throwing is blocked until the next container";
  EXPECT_TRUE(Object("mixer")->GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(Layer(2)->GetComponent<SpriteRenderer>()->color, kBlue);
  EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
  // 0.8 s after the third piece: next container, drink shown, layers dark.
  Wait(0.81f);
  EXPECT_FALSE(knife().cantPlay);
  EXPECT_TRUE(gm().activeFruitCont);
  EXPECT_TRUE(Object("drink")->activeSelf());
  EXPECT_EQ(Lit(), std::vector<bool>(8, false));
  // The splash of p1 has been out for two frames plus 0.81 s, still under 1 s. The next 0.2 s
  // takes it past that.
  EXPECT_TRUE(p1Juice);
  Wait(0.2f);
  EXPECT_FALSE(p1Juice) << "the splash goes 1 s after it shows";
}

// The block goes to the knife a tap would throw, never to the knife still in flight (which keeps
// judging its contacts); inside the 0.2 s before a fresh knife waits, the fresh knife gets it.
TEST_F(MixerTest, TheThrowBlockLandsOnTheKnifeATapWouldThrow) {
  LaunchWithPieces();
  Tap();  // starts the level
  Tap();  // throws
  // Longer than the 0.2 s before a fresh knife appears, so the thrown knife and its successor both
  // exist.
  Wait(0.3f);
  ASSERT_EQ(Knives().size(), 2u);
  KnifeScript* flying = Knives()[0];
  KnifeScript* waiting = WaitingKnife();
  ASSERT_NE(flying, waiting);
  Modules::TotalFruit = 1;
  Arrive("p1");
  EXPECT_TRUE(waiting->cantPlay);
  EXPECT_FALSE(flying->cantPlay);
  Wait(0.81f);
  EXPECT_FALSE(waiting->cantPlay);

  Tap();  // throws the waiting knife; its copy is 0.2 s away
  Frames(2);
  // Confirms that the test is inside the gap: the thrown knife no longer waits and its copy has
  // not appeared, so the block has no waiting knife to land on.
  ASSERT_EQ(WaitingKnife(), nullptr);
  Modules::TotalFruit = 1;  // the container spawned since holds more
  Arrive("p2");
  // Past the 0.2 s at which the copy appears but short of the 0.8 s at which the block is lifted.
  Wait(0.25f);
  ASSERT_NE(WaitingKnife(), nullptr);
  EXPECT_TRUE(WaitingKnife()->cantPlay) << "the copy starts blocked";
  Tap();
  // Had the tap thrown the knife, none would be waiting for the next 0.2 s.
  EXPECT_NE(WaitingKnife(), nullptr) << "a blocked knife is not thrown";
}

TEST_F(MixerTest, LayersStayLitUntilTheNextContainerIsSpawned) {
  LaunchWithPieces();
  SetCameraPlayable(1);
  Modules::TotalFruit = 1;
  Arrive("p1");
  // The two waits bracket the 0.8 s delay: 0.75 s is just short of it, and 0.75 + 0.1 = 0.85 s is
  // just past it.
  Wait(0.75f);
  EXPECT_TRUE(Layer(0)->activeSelf());
  EXPECT_FALSE(gm().activeFruitCont);
  Wait(0.1f);
  EXPECT_FALSE(Layer(0)->activeSelf());
  EXPECT_TRUE(gm().activeFruitCont);
}

TEST_F(MixerTest, WhenTheLevelIsOverTheMixerOnlyUnblocksThrowing) {
  LaunchWithPieces();
  SetCameraPlayable(0);
  Modules::TotalFruit = 1;
  Arrive("p1");
  Wait(0.85f);
  EXPECT_FALSE(knife().cantPlay);
  EXPECT_FALSE(gm().activeFruitCont);
  EXPECT_FALSE(Object("drink")->activeSelf());
  EXPECT_TRUE(Layer(0)->activeSelf());
  // The clearing that the delayed step left undone happens here: layers dark, both counters at 0.
  // No container is active at this point, so the call has to cope with having none to remove.
  mixer().DesFruitCon();
  EXPECT_FALSE(Layer(0)->activeSelf());
  EXPECT_EQ(mixer().FruitCount, 0);
  EXPECT_EQ(Modules::TotalFruit, 0);
}

TEST_F(MixerTest, ACocktailWithNoKnifeInTheSceneLogsTheMissingThrowerOnce) {
  LaunchWithPieces();
  for (KnifeScript* k : Knives()) host->world().Destroy(k->gameObject());
  Frames(1);
  // Read after the knives are gone and a frame has run, so only lines caused by the cocktail are
  // counted.
  const size_t missing = MissingWiringCount();
  Modules::TotalFruit = 1;
  Arrive("p1");
  Wait(0.85f);
  // The thrower is looked for twice, on arrival to block it and 0.8 s later to free it. The second
  // miss must not add a line.
  EXPECT_EQ(MissingWiringCount(), missing + 1) << "blocking and freeing throws: one line";
}

TEST_F(MixerTest, ASpawnedContainerCountsItsFruitsNotItsBombs) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Launch({.seed = seed});
    Frames(1);
    // A value the container can't leave by chance, so the 0 below shows that InsFruitCon resets
    // the total itself.
    Modules::TotalFruit = 99;
    mixer().InsFruitCon();
    GameObject* container = gm().activeFruitCont.get();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->activeInHierarchy());
    EXPECT_EQ(container->transform().position(), (Vec3{0, 1.8f, 0}));
    // The total is still 0 right after the spawn and is filled in during the next frame, so code
    // that reads it in between sees no fruits.
    EXPECT_EQ(Modules::TotalFruit, 0);
    Frames(1);
    int fruits = 0;
    // Each slot holds its item as first child. CompareTag adds 1 for a fruit and 0 for anything
    // else, such as a bomb.
    for (Transform* slot : container->transform().children())
      fruits += slot->GetChild(0)->gameObject()->CompareTag("Fruits");
    EXPECT_EQ(Modules::TotalFruit, fruits);
    Ref<GameObject> old = container;
    mixer().DesFruitCon();
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(Modules::TotalFruit, 0);
  }
}

// Bare stand-ins for the container templates: only which one is chosen matters here.
class ContainerChoiceTest : public MixerTest {
 protected:
  void LaunchAt(int level, json rotate = {"#r0", "#r1", "#r2"}, json toss = {"#s0", "#s1"}) {
    json shelf = json::array();
    for (int i = 0; i < 3; ++i)
      shelf.push_back({{"name", std::string("wheel").append(std::to_string(i))},
                       {"id", std::string("r").append(std::to_string(i))}});
    for (int i = 0; i < 2; ++i)
      shelf.push_back({{"name", std::string("toss").append(std::to_string(i))},
                       {"id", std::string("s").append(std::to_string(i))}});
    Launch({.level = level,
            .gameManager = {{"FruitStorageRotate", rotate}, {"FruitStorageToss", toss}},
            .extra = {{{"name", "Stand-ins"}, {"active", false}, {"children", shelf}}}});
    Frames(1);
  }
  // Shelf names of the containers chosen by `n` spawns in order, re-starting the reuse chain at
  // index 0 before each one when `fromStart`.
  std::vector<std::string> Sequence(int n, bool fromStart) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
      // Without this each draw at level 100 or above could depend on the one before. Resetting
      // makes the draws independent, so plain counts can be compared with probabilities.
      if (fromStart) mixer().indexOldShape = 0;
      mixer().InsFruitCon();
      names.push_back(gm().activeFruitCont->name);
      if (i % 50 == 49) Frames(1);
    }
    return names;
  }
  std::map<std::string, int> Choose(int n, bool fromStart) {
    std::map<std::string, int> chosen;
    for (const std::string& name : Sequence(n, fromStart)) ++chosen[name];
    return chosen;
  }
  // Among consecutive wheels (toss containers skipped), the share that repeat the shape before.
  static double RepeatShare(const std::vector<std::string>& names) {
    // For wheel1, toss1, wheel1, wheel2 there are two pairs and one repeat, giving 0.5. A toss
    // leaves `last` alone, so the wheels on either side of it still form a pair. With fewer than
    // two wheels the result is 0.
    std::string last;
    int pairs = 0, repeats = 0;
    for (const std::string& name : names) {
      if (name.rfind("wheel", 0) != 0) continue;
      if (!last.empty()) {
        ++pairs;
        repeats += name == last;
      }
      last = name;
    }
    return pairs ? static_cast<double>(repeats) / pairs : 0;
  }
};

TEST_F(ContainerChoiceTest, BelowLevel100TheFirstWheelOfTheListIsNeverDrawn) {
  LaunchAt(99);
  auto chosen = Choose(1500, true);
  EXPECT_EQ(chosen.count("wheel0"), 0u);
  EXPECT_EQ(chosen.count("toss0"), 0u) << "the toss list is drawn the same way";
  // One spawn in five is a toss: 1500 / 5 = 300. The other 1200 are shared by the two wheels that
  // can be drawn, 600 each.
  EXPECT_NEAR(chosen["toss1"], 300, 60);
  EXPECT_NEAR(chosen["wheel1"], 600, 80);
  EXPECT_NEAR(chosen["wheel2"], 600, 80);
  EXPECT_NEAR(RepeatShare(Sequence(1200, false)), 0.5, 0.05) << "no reuse below level 100";
}

TEST_F(ContainerChoiceTest, FromLevel100TheLastWheelShapeIsReusedTwoTimesInThree) {
  LaunchAt(100);
  auto chosen = Choose(1500, true);
  const int wheels = chosen["wheel0"] + chosen["wheel1"] + chosen["wheel2"];
  // The chain restarts at index 0, so every reuse gives wheel0, and a fresh draw never does. The
  // remaining third is split between wheel1 and wheel2, a sixth each: of 1200 wheels about 800,
  // 200 and 200.
  EXPECT_NEAR(chosen["wheel0"], wheels * 2.0 / 3, 70);
  EXPECT_NEAR(chosen["wheel1"], wheels / 6.0, 50);
  // Each wheel repeats the one before two times in three, plus half of the fresh draws.
  EXPECT_NEAR(RepeatShare(Sequence(1200, false)), 5.0 / 6, 0.04);
}

TEST_F(ContainerChoiceTest, ASingleEntryListAlwaysGivesItsOnlyContainer) {
  // Here index 0 is the only entry, so the rule that skips the first entry must not apply. wheel1
  // is that entry despite its number.
  LaunchAt(1, {"#r1"}, {"#s0"});
  auto chosen = Choose(300, true);
  EXPECT_EQ(chosen["wheel1"] + chosen["toss0"], 300);
  EXPECT_GT(chosen["toss0"], 0);
}

TEST_F(MixerTest, PiecesTurnSolidAfterAFifthOfASecondAndFallIntoTheMixer) {
  json half = Piece("half", "Cutted", kGreen);
  half["position"] = {0, -2.5, 0};
  // Replaces the component list from Piece: FruitCutted is no longer disabled and gravity is no
  // longer switched off, so the piece runs by itself. The drag of 4 is there so that its reset to
  // 0 can be seen.
  half["components"] = {{{"type", "Rigidbody2D"}, {"drag", 4}},
                        {{"type", "CircleCollider2D"}, {"radius", 0.2}, {"isTrigger", true}},
                        {{"type", "FruitCutted"}, {"juice", "#halfJuice"}}};
  Launch({.extra = {half}});
  // More than one, so a single piece doesn't complete the cocktail and the count stays at 1.
  Modules::TotalFruit = 5;
  Frames(1);
  GameObject* piece = Object("half");
  Wait(0.15f);
  EXPECT_EQ(piece->layer(), 0);
  EXPECT_TRUE(piece->GetComponent<Collider2D>()->isTrigger);
  Wait(0.07f);
  EXPECT_EQ(piece->layer(), 8);
  EXPECT_FALSE(piece->GetComponent<Collider2D>()->isTrigger);
  EXPECT_EQ(piece->GetComponent<Rigidbody2D>()->drag, 0);
  // Here the piece reaches the mixer by falling, without Arrive. It is destroyed soon after, so
  // `piece` must not be used beyond this wait.
  Wait(1.5f);
  EXPECT_EQ(mixer().FruitCount, 1);
  EXPECT_TRUE(Layer(0)->activeSelf());
  EXPECT_EQ(Layer(0)->GetComponent<SpriteRenderer>()->color, kGreen);
}

}  // namespace
}  // namespace pp
