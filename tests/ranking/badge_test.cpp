// Badges: the lookup rule, and the play screen's badge on the game scene (shown at once at
// start, changed by the animation's event after a level passes a threshold).
#include <gtest/gtest.h>

#include "board_host.h"
#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/image/texture.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "ranking/badge_lookup.h"
#include "ranking/ranking_ops.h"
#include "state/modules.h"
#include "stub_scores.h"

namespace pp::test {
namespace {

SpritePtr Named(const std::string& name) {
  auto sprite = Sprite::Create(std::make_shared<Texture>(1, 1), {0, 0, 1, 1}, {});
  sprite->name = name;
  return sprite;
}

TEST(BadgeLookupTest, TheLastEntryStrictlyBelowTheLevelWins) {
  const std::vector<LevelBadge> table = {
      {0, Named("first")}, {10, Named("second")}, {20, Named("third")}};
  struct Case {
    int level, index;
  };
  for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{20, 1},
                        Case{21, 2}, Case{100000, 2}})
    EXPECT_EQ(BadgeIndexForLevel(table, c.level), c.index) << c.level;
  // Out of order the walk does not stop early: the last entry below the level wins.
  const std::vector<LevelBadge> shuffled = {{0, Named("a")}, {20, Named("b")}, {10, Named("c")}};
  EXPECT_EQ(BadgeIndexForLevel(shuffled, 15), 2);
  EXPECT_EQ(BadgeIndexForLevel(shuffled, 25), 2);
  EXPECT_EQ(BadgeIndexForLevel({{-3, Named("neg")}, {-1, Named("neg2")}}, -2), 0);

  Modules::Reset();
  Modules::listLevelBadge = table;
  EXPECT_EQ(RankingOps::GetBadgeForLevel(15)->name, "second");
  EXPECT_EQ(RankingOps::GetBadgeForLevel(10)->name, "first");
  Modules::listLevelBadge.clear();
  EXPECT_EQ(RankingOps::GetBadgeForLevel(15), nullptr);
  EXPECT_EQ(BadgeAt(table, 3), nullptr);
  EXPECT_EQ(BadgeAt(table, -1), nullptr);
  Modules::Reset();
}

class BadgeSceneTest : public BoardHostTest {
 protected:
  BadgeSceneTest() : stub({{"PostScore.php", {"Done"}}, {"GetMyScore.php", {"null"}}}) {}
  // A later launch at `level`.
  void LaunchAt(int level) {
    Launch(stub.base());
    PlayerPrefs::SetInt("LevCount", level);
    Frames(1);
    Launch(stub.base());
  }
  std::string Shown() { return SpriteOf(ChildAt(*Object("myBadge"), 0)); }
  Animator& animator() { return *Object("myBadge")->GetComponent<Animator>(); }

  StubScores stub;
};

TEST_F(BadgeSceneTest, TheFirstCheckShowsTheBadgeAtOnceAndALaterChangePlaysTheAnimation) {
  LaunchAt(15);  // the scene's table: above 12 badge_5, above 16 badge_6, above 20 badge_7
  EXPECT_EQ(Shown(), "badge_5");
  EXPECT_EQ(Modules::oldIndexBadge, 5);
  Frames(2);
  EXPECT_EQ(animator().currentStateName(), "BadgeIdle");

  RankingOps::CheckNewBadge();  // unchanged level: nothing happens
  Frames(2);
  EXPECT_EQ(animator().currentStateName(), "BadgeIdle");

  PlayerPrefs::SetInt("LevCount", 21);  // level 20 won
  RankingOps::CheckNewBadge();
  EXPECT_EQ(Modules::oldIndexBadge, 7);
  EXPECT_EQ(Shown(), "badge_5");  // the picture waits for the animation
  Frames(2);
  EXPECT_EQ(animator().currentStateName(), "BadgeChange");
  auto* sound = Object("myBadge")->GetComponent<AudioSource>();
  EXPECT_FALSE(sound->isPlaying());
  Wait(0.5f);  // past the animation's ChangeMyBadge event
  EXPECT_EQ(Shown(), "badge_7");
  EXPECT_TRUE(sound->isPlaying());
  Wait(1.0f);
  EXPECT_EQ(animator().currentStateName(), "BadgeIdle");

  PlayerPrefs::SetInt("LevCount", 3);  // a lower level also plays the change, to the lower badge
  RankingOps::CheckNewBadge();
  EXPECT_EQ(Modules::oldIndexBadge, 1);
  Wait(0.5f);
  EXPECT_EQ(Shown(), "badge_1");
}

TEST_F(BadgeSceneTest, AMissingLevelCounterReadsAsZeroNotOne) {
  Launch(stub.base());
  PlayerPrefs::DeleteKey("LevCount");
  Modules::Reset();
  Modules::myBadge = Object("myBadge");
  // Level 1 would give "zero and up"; level 0 gives "below zero".
  Modules::listLevelBadge = {{-1, Named("below zero")}, {0, Named("zero and up")}};
  RankingOps::CheckNewBadge();
  EXPECT_EQ(Modules::oldIndexBadge, 0);
  EXPECT_EQ(Shown(), "below zero");
}

}  // namespace
}  // namespace pp::test
