// The leaderboard screen of the game scene against the real pulp-scores on a loopback port,
// seeded with known players.
#include <gtest/gtest.h>

#include "board_host.h"
#include "platform/components/engine_services.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ranking/lead_board.h"
#include "ranking/mine_rank_controller.h"
#include "server/server_process.h"
#include "state/modules.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// One player to post. The rows show `knife` as the sprite knife_N and `avatar` as avatar_N; avatar
// 0 means the player's own downloaded picture.
struct Seed {
  std::string deviceId, name;
  int level = 1, knife = 0, avatar = 1;
};

class LeaderboardTest : public BoardHostTest {
 protected:
  // The order of the members counts here: the server is started on a directory inside `scratch`,
  // and `base` needs the port of the server already built.
  LeaderboardTest()
      : server(scratch / "scores", {"--access-log", "off", "--post-rate", "0"}),
        base(std::string("http://127.0.0.1:").append(std::to_string(server.port()))) {}

  // Goes straight to the server without the game client. A failed assertion leaves only this
  // helper, so the calling test runs on.
  void Post(const Seed& p) {
    ASSERT_EQ(server.Ask("PostScore.php", {{"idDevice", p.deviceId},
                                           {"name", p.name},
                                           {"score", std::to_string(p.level)},
                                           {"weapon", std::to_string(p.knife)},
                                           {"indexAvatar", std::to_string(p.avatar)}}),
              "Done")
        << p.name;
  }
  // Launches as a player who has reached `level`, opens the board and waits for every answer.
  void OpenAs(const std::string& name, int level) {
    Launch(base);
    ASSERT_TRUE(Settle());  // the own-rank widget's start post, with the first-run level
    // Saved only after the launch's own post has been answered, so the entry the board ends up
    // showing carries this name and level and not the first-run ones.
    PlayerPrefs::SetString("yourName", name);
    PlayerPrefs::SetInt("LevCount", level);
    OpenBoard();
    ASSERT_TRUE(Settle());
  }
  MineRankController& widget() {
    return *Object("mineRankBar")->GetComponent<MineRankController>();
  }
  GameObject& Avatar(ScoreTier t, int i) { return Child(Row(t, i), "Avatar"); }
  std::string RankOf(ScoreTier t, int i) {
    return TextOf(ChildAt(Child(Avatar(t, i), "BGIndex"), 0));
  }

  // Members are destroyed in reverse order, so the server is gone before the directory it was
  // started on.
  TempDir scratch;
  ServerProcess server;
  std::string base;
};

TEST_F(LeaderboardTest, SixRowsAreRankedWithTheirFramesAndARefreshWithThreeLeavesThree) {
  const std::vector<Seed> six = {{"d1", "Ada", 90, 0, 1}, {"d2", "Bo", 80, 1, 2},
                                 {"d3", "Cy", 70, 2, 0},  {"d4", "Di", 60, 3, 4},
                                 {"d5", "Ed", 50, 4, 5},  {"d6", "Flo", 25, 5, 6}};
  for (const Seed& p : six) Post(p);
  WriteJpeg(scratch / "cy.jpg", 300, 200);
  ASSERT_EQ(RunScoresCommand({"avatar-import", "d3", (scratch / "cy.jpg").string(), "--data-dir",
                              (scratch / "scores").string()}),
            0);
  OpenAs("Me", 150);  // tier C, above all six

  EXPECT_FALSE(Object("loadingCicle")->activeSelf());
  EXPECT_TRUE(Object("listScoreParent")->activeSelf());
  ASSERT_EQ(RowCount(ScoreTier::D), 6);
  const char* frames[] = {"row_top1", "row_top2", "row_top3", "row_top4", "row_other", "row_other"};
  // The scene's table: above 50 badge_9, above 30 badge_8, above 20 badge_7.
  const char* badges[] = {"badge_9", "badge_9", "badge_9", "badge_9", "badge_8", "badge_7"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(six[i].name);
    // Ranked in the whole leaderboard, below the own entry (1), framed by the place in the tier.
    EXPECT_EQ(RankOf(ScoreTier::D, i), std::to_string(i + 2));
    EXPECT_EQ(SpriteOf(Avatar(ScoreTier::D, i)), frames[i]);
    EXPECT_EQ(ChildAt(Avatar(ScoreTier::D, i), 1).activeSelf(), i == 0);  // first place
    EXPECT_EQ(ChildAt(Avatar(ScoreTier::D, i), 2).activeSelf(), i >= 4);  // ordinary place
    EXPECT_EQ(TextOf(Child(Row(ScoreTier::D, i), "Name")), six[i].name);
    EXPECT_EQ(TextOf(Child(Row(ScoreTier::D, i), "Score")), std::to_string(six[i].level));
    EXPECT_EQ(SpriteOf(Child(Row(ScoreTier::D, i), "Badge")), badges[i]);
    EXPECT_EQ(SpriteOf(Child(Row(ScoreTier::D, i), "Weapon")),
              std::string("knife_").append(std::to_string(i)));
    GameObject& picture = ChildAt(ChildAt(Avatar(ScoreTier::D, i), 0), 0);
    if (six[i].avatar > 0) {
      EXPECT_EQ(SpriteOf(picture), std::string("avatar_").append(std::to_string(six[i].avatar)));
    } else {
      const SpritePtr& shown = picture.GetComponent<Image>()->sprite;
      ASSERT_TRUE(shown);
      EXPECT_EQ(shown->texture()->width(), 128);  // the corner of the downloaded 300 x 200
      EXPECT_EQ(board().listAvatarPlayerD[static_cast<size_t>(i)], shown->texture());
    }
  }
  // The own entry: rank 1 of all, framed as first place; the widget follows.
  EXPECT_EQ(Text("myIndex"), "1");
  EXPECT_EQ(Sprite("containMyAvatar"), "row_top1");
  EXPECT_TRUE(ChildAt(*Object("containMyAvatar"), 1).activeSelf());
  EXPECT_FALSE(ChildAt(*Object("containMyAvatar"), 2).activeSelf());
  EXPECT_EQ(widget().myRank->text, "1");
  EXPECT_EQ(Text("myName"), "Me");
  EXPECT_EQ(Text("myScore"), "150");
  EXPECT_EQ(RowCount(ScoreTier::C), 1);

  // Three of them move up to tier C, and one ties with the own entry after it; the refresh leaves
  // exactly three rows in tier D.
  Post({"d1", "Ada", 400, 0, 1});
  Post({"d2", "Bo", 300, 1, 2});
  Post({"d3", "Cy", 200, 2, 0});
  Post({"d7", "Gus", 150, 0, 1});
  board().CallStart();
  EXPECT_TRUE(Object("loadingCicle")->activeSelf());
  EXPECT_EQ(Text("myIndex"), "?");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(List(ScoreTier::D).transform().childCount(), 4);  // heading and three rows
  ASSERT_EQ(RowCount(ScoreTier::D), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(TextOf(Child(Row(ScoreTier::D, i), "Name")), six[static_cast<size_t>(i) + 3].name);
  EXPECT_EQ(RowCount(ScoreTier::C), 5);
  EXPECT_EQ(Text("myIndex"), "4");
  EXPECT_EQ(Sprite("containMyAvatar"), "row_top4");
  // One number for a player everywhere: its row, the own entry and the widget; ties share it.
  const std::vector<std::pair<std::string, std::string>> tierC = {
      {"Ada", "1"}, {"Bo", "2"}, {"Cy", "3"}, {"Me", "4"}, {"Gus", "4"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(TextOf(Child(Row(ScoreTier::C, i), "Name")), tierC[static_cast<size_t>(i)].first);
    EXPECT_EQ(RankOf(ScoreTier::C, i), tierC[static_cast<size_t>(i)].second);
  }
  EXPECT_EQ(widget().myRank->text, "4");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RankOf(ScoreTier::D, i), std::to_string(i + 6));
}

TEST_F(LeaderboardTest, OwnRankFiveIsAnOrdinaryPlaceAndFromAThousandTheBoardShowsAQuestionMark) {
  // Four players at 20 stand above the own 10, which gives rank 5, the first without a frame of
  // its own.
  for (int i = 0; i < 4; ++i)
    Post({std::string("above").append(std::to_string(i)),
          std::string("P").append(std::to_string(i)), 20});
  OpenAs("Me", 10);
  EXPECT_EQ(Text("myIndex"), "5");
  EXPECT_EQ(Sprite("containMyAvatar"), "row_other");
  EXPECT_FALSE(ChildAt(*Object("containMyAvatar"), 1).activeSelf());
  EXPECT_TRUE(ChildAt(*Object("containMyAvatar"), 2).activeSelf());
  EXPECT_EQ(widget().myRank->text, "5");

  // Adds 1495 players to the four above, so 1499 are ahead and the own rank is 1500. The board
  // then shows a question mark while the widget still shows the number. Level 600 puts the new
  // ones in tier B, far more than one list request returns.
  for (int i = 4; i < 1499; ++i) Post({std::string("above").append(std::to_string(i)), "P", 600});
  board().CallStart();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Text("myIndex"), "?");
  EXPECT_EQ(Sprite("containMyAvatar"), "row_other");
  EXPECT_EQ(widget().myRank->text, "1500");
  EXPECT_EQ(RowCount(ScoreTier::B), Modules::maxScoreGet);  // the client asks for 30 rows
}

TEST_F(LeaderboardTest, TierDAnsweringNullKeepsTheLoadingStateWhateverTheOtherTiersHold) {
  Post({"a", "Champ", 1200});
  Post({"b", "Pro", 700});
  // With 1200, 700 and 150 the tiers A, B and C hold one player each and nobody is left for tier
  // D.
  OpenAs("Me", 150);
  EXPECT_EQ(RowCount(ScoreTier::A), 1);
  EXPECT_EQ(RowCount(ScoreTier::B), 1);
  EXPECT_EQ(RowCount(ScoreTier::C), 1);
  EXPECT_EQ(RowCount(ScoreTier::D), 0);
  // The list stays hidden although three tiers have rows: here the missing tier D answer alone
  // decides.
  EXPECT_TRUE(Object("loadingCicle")->activeSelf());
  EXPECT_FALSE(Object("listScoreParent")->activeSelf());
  EXPECT_EQ(Text("myIndex"), "3");  // the own entry still answers
}

TEST_F(LeaderboardTest, TheOwnRankWidgetShowsTheRankAfterTheStartPost) {
  // 41 players at 30 are ahead of the own 12, hence rank 42 below.
  for (int i = 0; i < 41; ++i) Post({std::string("w").append(std::to_string(i)), "W", 30});
  Launch(base);
  PlayerPrefs::SetInt("LevCount", 12);
  widget().CallReload(true);
  // The placeholder has to be seen first, otherwise the wait below could end on a rank shown
  // earlier.
  EXPECT_EQ(widget().myRank->text, "???");
  ASSERT_TRUE(StepUntil([&] { return widget().myRank->text != "???"; }));
  EXPECT_EQ(widget().myRank->text, "42");
}

}  // namespace
}  // namespace pp::test
