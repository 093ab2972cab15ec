// The level-end and exit buttons on the shipped scene: what each leaves behind, the coin revive
// and its price, and the boxes taking the taps that land on them.
#include "game_fixture.h"
#include "mixer/mixer_script.h"
#include "platform/components/animator.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "scene/game_manager.h"
#include "scene/life_controller.h"
#include "scene/main_camera.h"
#include "scene/timer_controller.h"
#include "state/modules.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

class LevelEndTest : public GameTest {
 protected:
  // The menu state every level end leads to.
  void ExpectMenuState() {
    EXPECT_EQ(thrower().Playable, 0);
    EXPECT_EQ(MainCameraAnimator()->GetInteger("Playable"), 0);
    EXPECT_FALSE(gm().lifeControl->GetComponent<LifeController>()->CheckGameOver());
    EXPECT_FALSE(Field(timer(), "timeStart").get<bool>()) << "waiting costs no time";
    EXPECT_FLOAT_EQ(TimeLeft(), 150);
    EXPECT_FALSE(gm().activeFruitCont);
    EXPECT_TRUE(thrower().GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(Field(gm(), "SliderValue").get<float>() > 0);
  }
  bool BoxUp(const Ref<GameObject>& box) const { return box && box->activeSelf(); }
  // The failed box's coin button: its text child shows the price.
  std::string RevivePrice() const {
    return gm()
        .GameOver->transform()
        .GetChild(4)
        ->GetChild(0)
        ->gameObject()
        ->GetComponent<Text>()
        ->text;
  }
};

TEST_F(LevelEndTest, EachWayOutOfALevelKeepsOrAdvancesTheCounterAndTheScoreAsItShould) {
  struct Case {
    const char* way;
    int levelAfter;
    int scoreAfter;
  } cases[] = {{"next", 4, 40}, {"give up", 3, 0}, {"leave", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Launch({.level = 3});
    StartLevel();
    gm().ScoreCount = 40;
    const std::string way = c.way;
    if (way == "next") {
      CompleteLevel();
      Click("ButtonManager.NextLevel");
      EXPECT_FALSE(BoxUp(gm().LevComp));
      EXPECT_EQ(TextOf("levelText"), "LEVEL 4");
    } else if (way == "give up") {
      LoseOnTime();
      Click("ButtonManager.NoThanks");
      EXPECT_FALSE(BoxUp(gm().GameOver));
    } else {
      Click("GameManager.ButHomeClick");
      ASSERT_TRUE(BoxUp(gm().ExitMen));
      EXPECT_FALSE(Field(timer(), "timeStart").get<bool>());
      Click("ButtonManager.ExitYes");
      EXPECT_FALSE(BoxUp(gm().ExitMen));
    }
    EXPECT_EQ(Level(), c.levelAfter);
    EXPECT_EQ(gm().ScoreCount, c.scoreAfter);
    ExpectMenuState();
  }
}

TEST_F(LevelEndTest, StayingInTheLevelResumesWithTheTimeItHad) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "stay button");
    Launch();
    StartLevel();
    SetField(timer(), "timeRun", 40.0f);
    Click("GameManager.ButHomeClick");
    Wait(1);
    EXPECT_FLOAT_EQ(TimeLeft(), 40);
    if (backKey) {
      host->QueueBack();
      Frames(1);
    } else {
      Click("ButtonManager.ExitNo");
    }
    EXPECT_FALSE(gm().ExitMen->activeSelf());
    Wait(1);
    EXPECT_NEAR(TimeLeft(), 39, 0.05);
    EXPECT_EQ(thrower().Playable, 1);
  }
}

TEST_F(LevelEndTest, CoinRevivesCost10Then20Then30AndOnly10AgainAfterTheNextLevel) {
  Launch({.coins = 100});
  StartLevel();
  const std::pair<const char*, int> steps[] = {
      {"10 COINS?", 90}, {"20 COINS?", 70}, {"30 COINS?", 40}};
  for (const auto& [label, left] : steps) {
    LoseOnTime();
    EXPECT_EQ(RevivePrice(), label);
    Click("ButtonManager.ContinueBuyCoin");
    EXPECT_EQ(Coins(), left);
    EXPECT_FALSE(gm().GameOver->activeSelf());
    EXPECT_TRUE(thrower().GetComponent<SpriteRenderer>()->enabled())
        << "the revive shows the knife";
    EXPECT_NEAR(TimeLeft(), 30, 0.05) << "a fifth of the level's time";
  }
  // Giving up keeps the raised price; the next level brings it back to 10.
  LoseOnTime();
  Click("ButtonManager.NoThanks");
  StartLevel();
  LoseOnTime();
  EXPECT_EQ(RevivePrice(), "40 COINS?");
  Click("ButtonManager.NoThanks");
  StartLevel();
  CompleteLevel();
  Click("ButtonManager.NextLevel");
  StartLevel();
  LoseOnTime();
  EXPECT_EQ(RevivePrice(), "10 COINS?");
}

TEST_F(LevelEndTest, ABalanceEqualToThePricePaysAndOneCoinShortChangesNothing) {
  for (int coins : {10, 9}) {
    SCOPED_TRACE(coins);
    Launch({.coins = coins});
    StartLevel();
    LoseOnTime();
    Click("ButtonManager.ContinueBuyCoin");
    EXPECT_EQ(Coins(), coins == 10 ? 0 : 9);
    EXPECT_EQ(gm().GameOver->activeSelf(), coins == 9);
    EXPECT_EQ(Modules::countTimeRebornCoin, coins == 10 ? 1 : 0);
    EXPECT_EQ(CounterText(), coins == 10 ? "0" : "9");
  }
}

// The back key belongs to a screen that is up over the play area: it never opens the exit or
// quit box behind it.
TEST_F(LevelEndTest, TheBackKeyOpensNoBoxBehindAScreenThatIsUp) {
  Launch();
  StartLevel();
  CompleteLevel();
  host->QueueBack();
  Frames(1);
  EXPECT_FALSE(gm().ExitMen->activeSelf());
  Click("ButtonManager.NextLevel");
  Wait(2.5f);
  gm().boxShowVideo->SetActive(true);
  host->QueueBack();
  Frames(1);
  EXPECT_FALSE(gm().QuitGame->activeSelf());
  gm().boxShowVideo->SetActive(false);
  host->QueueBack();
  Frames(1);
  EXPECT_TRUE(gm().QuitGame->activeSelf()) << "with nothing up, the back key between levels asks";
}

// A tap that lands on a box never reaches the knife behind it.
TEST_F(LevelEndTest, BoxesThatAreUpTakeTheTapsOnThem) {
  Launch();
  StartLevel();
  Tap();
  Wait(0.3f);
  CompleteLevel();
  KnifeScript* waiting = &thrower();
  const int score = gm().ScoreCount;
  for (int i = 0; i < 5; ++i) {
    Tap();
    Wait(0.3f);
  }
  EXPECT_EQ(&thrower(), waiting);
  EXPECT_EQ(gm().ScoreCount, score);
  Click("ButtonManager.NextLevel");
  // The quit box between levels: a tap outside its buttons starts nothing.
  Click("GameManager.ButHomeClick");
  ASSERT_TRUE(gm().QuitGame->activeSelf());
  Tap();
  EXPECT_EQ(thrower().Playable, 0);
}

}  // namespace
}  // namespace pp
