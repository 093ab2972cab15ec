// The cocktail schedule on the shipped scene (entries from levels 1, 3, 5, 8, 12 and 16, two
// pictures each): the current list, the bar's picture and fill, the box only for entries reached
// while the game runs, and the fruit and bomb announcements.
#include "game_fixture.h"
#include "platform/ui/image.h"
#include "scene/game_manager.h"
#include "state/modules.h"

namespace pp {
namespace {

// Reads the bar through its child positions, child 0 for the picture and child 1 for the fill, so
// these helpers depend on the layout of the scene.
class CocktailTest : public GameTest {
 protected:
  float Fill() const {
    return Modules::barCocktail->transform()
        .GetChild(1)
        ->GetChild(0)
        ->gameObject()
        ->GetComponent<Image>()
        ->fillAmount;
  }
  std::string BarPicture() const {
    return Modules::barCocktail->transform()
        .GetChild(0)
        ->gameObject()
        ->GetComponent<Image>()
        ->sprite->name;
  }
  // Plays through one whole level, so the level rises by one without a new launch.
  void NextLevel() {
    StartLevel();
    CompleteLevel();
    Click("ButtonManager.NextLevel");
  }
};

TEST_F(CocktailTest, TheBarShowsTheNextEntryAndHowFarThePlayerIsTowardsIt) {
  // Fill is the distance covered between two entries: level 6 lies between 5 and 8, so (6 - 5) /
  // (8 - 5) = 1/3, and level 15 gives (15 - 12) / (16 - 12) = 0.75. Each entry reached adds two
  // pictures, and since they are numbered from 0, the next picture's number equals the count so
  // far.
  struct Case {
    int level;
    size_t pictures;
    const char* next;
    float fill;
  } cases[] = {{1, 2, "cocktail_2", 0},
               {2, 2, "cocktail_2", 0.5f},
               {4, 4, "cocktail_4", 0.5f},
               {6, 6, "cocktail_6", 1 / 3.0f},
               {15, 10, "cocktail_10", 0.75f}};
  for (const Case& c : cases) {
    // Adds the level to any failure message in this round.
    SCOPED_TRACE(c.level);
    Launch({.level = c.level});
    EXPECT_EQ(Modules::listCocktailNow.size(), c.pictures);
    EXPECT_TRUE(Modules::barCocktail->activeSelf());
    EXPECT_EQ(BarPicture(), c.next);
    EXPECT_FLOAT_EQ(Fill(), c.fill);
  }
  Launch({.level = 16});
  EXPECT_EQ(Modules::listCocktailNow.size(), 12u);
  EXPECT_FALSE(Modules::barCocktail->activeSelf()) << "the last entry hides the bar for good";
}

TEST_F(CocktailTest, OnlyAnEntryReachedWhileTheGameRunsIsAnnounced) {
  // Entry 3 is already reached at launch, level 4 has none and level 5 has one, so only the second
  // step may open the box.
  Launch({.level = 3});
  EXPECT_FALSE(Modules::boxCocktail->activeSelf()) << "the entry found at start is not announced";
  NextLevel();
  EXPECT_FALSE(Modules::boxCocktail->activeSelf());
  NextLevel();  // level 5: a new entry
  ASSERT_TRUE(Modules::boxCocktail->activeSelf());
  EXPECT_EQ(Modules::boxCocktail->transform()
                .GetChild(0)
                ->GetChild(0)
                ->gameObject()
                ->GetComponent<Image>()
                ->sprite->name,
            "cocktail_4");
  // Level 5 is the start of the stretch to 8, so the bar is empty again.
  EXPECT_FLOAT_EQ(Fill(), 0);
  EXPECT_EQ(BarPicture(), "cocktail_6");
}

TEST_F(CocktailTest, ReachingAnUnlockLevelAnnouncesTheNewKindAndAtFiveAsksForARating) {
  Launch({.level = 4});
  NextLevel();
  EXPECT_TRUE(gm().RateUsUI->activeSelf());
  EXPECT_TRUE(Object("boxNewFruit")->activeSelf());
  EXPECT_FALSE(Object("boxNewGoldBomb")->activeSelf());
  ClickNamed("BtnOk");  // one of the announcements' OK buttons
  // A separate launch at 5 makes the next level 6, where the gold bomb is announced and the rating
  // box stays closed.
  Launch({.level = 5});
  NextLevel();
  EXPECT_TRUE(Object("boxNewGoldBomb")->activeSelf());
  EXPECT_FALSE(gm().RateUsUI->activeSelf());
}

}  // namespace
}  // namespace pp
