// The ranking screens of the game scene against a stub server that answers badly, slowly or not
// at all, and the rank texts that only a stub can produce.
#include <gtest/gtest.h>

#include <tuple>

#include "board_host.h"
#include "platform/core/input.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ranking/find_me_link.h"
#include "ranking/get_infor_top1.h"
#include "ranking/lead_board.h"
#include "ranking/mine_rank_controller.h"
#include "ranking/rank_display.h"
#include "ranking/score_list_scroll.h"
#include "scene/game_manager.h"
#include "state/modules.h"
#include "stub_scores.h"

namespace pp::test {
namespace {

class BoardFaultsTest : public BoardHostTest {
 protected:
  MineRankController& widget() {
    return *Object("mineRankBar")->GetComponent<MineRankController>();
  }
  std::string WidgetAvatar() { return widget().myAvatar->sprite->name; }
  // The board opened by a player named Ann at level 7, once the start-up post has settled.
  void OpenAsAnn(const std::string& base) {
    Launch(base);
    ASSERT_TRUE(Settle());
    PlayerPrefs::SetString("yourName", "Ann");
    PlayerPrefs::SetInt("LevCount", 7);
    OpenBoard();
    ASSERT_TRUE(Settle());
  }
  // The server did not take the post: the board says so with RETRY instead of loading for ever.
  void ExpectUnreachableWithLocalValues() {
    EXPECT_TRUE(Object("unreachablePanel")->activeSelf());
    EXPECT_FALSE(Object("loadingCicle")->activeSelf());
    EXPECT_FALSE(Object("listScoreParent")->activeSelf());
    EXPECT_EQ(Text("myIndex"), "?");
    EXPECT_EQ(Text("myName"), "Ann");
    EXPECT_EQ(Text("myScore"), "7");
    EXPECT_EQ(widget().myRank->text, "???");
  }
};

TEST(RankDisplayTest, RankTextsAndFramesByPlace) {
  struct Case {
    int rank;
    const char* widget;
    const char* board;
  };
  for (const Case& c :
       {Case{1, "1", "1"}, Case{42, "42", "42"}, Case{999, "999", "999"}, Case{1000, "1000", "?"},
        Case{1500, "1500", "?"}, Case{99999, "99999", "?"}, Case{100000, "???", "?"}}) {
    EXPECT_EQ(WidgetRankText(c.rank), c.widget) << c.rank;
    EXPECT_EQ(BoardRankText(c.rank), c.board) << c.rank;
    // A row shows the shared rank as the widget does: a lower tier's ranks pass 999.
    EXPECT_EQ(RowRankText(c.rank), c.widget) << c.rank;
  }
  struct Frame {
    int place;
    RankFrameSprite sprite;
    bool firstPlace, ordinary;
  };
  for (const Frame& f :
       {Frame{1, RankFrameSprite::Top1, true, false}, Frame{2, RankFrameSprite::Top2, false, false},
        Frame{3, RankFrameSprite::Top3, false, false},
        Frame{4, RankFrameSprite::Top4, false, false},
        Frame{5, RankFrameSprite::Other, false, true},
        Frame{0, RankFrameSprite::Other, false, true}}) {
    const RankFrame got = RankFrameFor(f.place);
    EXPECT_EQ(got.sprite, f.sprite) << f.place;
    EXPECT_EQ(got.firstPlace, f.firstPlace) << f.place;
    EXPECT_EQ(got.ordinary, f.ordinary) << f.place;
  }
}

TEST(RankDisplayTest, BoardRowsShowTheServersRankElseTiesShareOneInsideTheAnswer) {
  const auto row = [](int score, int rank) { return ScoreRow{"n", score, "0", 1, "d", rank}; };
  struct Case {
    std::vector<ScoreRow> rows;
    std::vector<int> ranks;
  };
  const std::vector<Case> cases = {
      // The server's shared ranks stand as sent, ties included.
      {{row(9, 41), row(9, 41), row(7, 43)}, {41, 41, 43}},
      // Without them (another server): 1, 2, 2, 4 by the scores of the answer.
      {{row(9, 0), row(8, 0), row(8, 0), row(5, 0), row(5, 0), row(5, 0), row(1, 0)},
       {1, 2, 2, 4, 4, 4, 7}},
      // A row without one among rows with one follows the row before it when tied.
      {{row(9, 12), row(9, 0), row(3, 0)}, {12, 12, 3}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(BoardRowRanks(c.rows), c.ranks);
}

TEST(FindMeLinkTest, ThePageOnTheRootOfTheScoreServerWithTheDeviceEncoded) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"https://scores.example.org/Harrowmoor/Kestrelpaw/GetScore.php", "abc-1_Z",
       "https://scores.example.org/?me=abc-1_Z#me"},
      {"http://127.0.0.1:8088/Harrowmoor/Kestrelpaw/GetScore.php", "a b&c#",
       "http://127.0.0.1:8088/?me=a%20b%26c%23#me"},
      {"http://[::1]:8088?x=1", "d", "http://[::1]:8088/?me=d#me"},
      {"ftp://host/GetScore.php", "d", ""},
      {"http:///GetScore.php", "d", ""},
      {"", "d", ""},
      {"https://host/GetScore.php", "", ""},
  };
  for (const auto& [endpoint, device, link] : cases) {
    EXPECT_EQ(FindMeLink(endpoint, device), link) << endpoint << " " << device;
  }
}

TEST_F(BoardFaultsTest, TheWebButtonOpensThePlayersRowOnTheServersPageOrIsNotShown) {
  StubScores stub({{"PostScore.php", {"Done"}},
                   {"GetMyScore.php", {"me;Ann;7;3;1\n"}},
                   {"GetScore.php", {"3;Ann;7;2;1;me\n"}}});
  OpenAsAnn(stub.base());
  LogLines log;
  GameObject* web = Object("leadBoardFindMe");
  ASSERT_TRUE(web);
  ASSERT_TRUE(web->activeInHierarchy());
  web->GetComponent<Button>()->Click();
  // The headless run's launcher logs the address it is given.
  const std::string link = FindMeLink(Modules::linkGetScores, Device::deviceUniqueIdentifier());
  EXPECT_EQ(link.rfind("http://127.0.0.1:", 0), 0u) << link;
  EXPECT_NE(link.find("/?me=" + Device::deviceUniqueIdentifier() + "#me"), std::string::npos);
  EXPECT_EQ(log.Count("open address: " + link), 1);

  // A server address that names no web page: the button is not offered.
  const std::string kept = Modules::linkGetScores;
  Modules::linkGetScores = "scores.invalid/GetScore.php";
  board().CallStart();
  EXPECT_FALSE(web->activeSelf());
  Modules::linkGetScores = kept;
}

TEST_F(BoardFaultsTest, TheWidgetShowsRanksUpTo99999AndKeepsItsAvatarAfterALevel) {
  struct Case {
    const char* rank;
    const char* widget;
    const char* board;
  };
  for (const Case& c :
       {Case{"42", "42", "42"}, Case{"99999", "99999", "?"}, Case{"100000", "???", "?"}}) {
    SCOPED_TRACE(c.rank);
    StubScores stub({{"PostScore.php", {"Done"}},
                     {"GetMyScore.php", {std::string("me;Me;5;") + c.rank + ";3\n"}},
                     {"GetScore.php", {"null"}}});
    Launch(stub.base());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(widget().myRank->text, c.widget);
    EXPECT_EQ(WidgetAvatar(), "avatar_3");  // the start refresh takes the server's avatar
    OpenBoard();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Text("myIndex"), c.board);
    EXPECT_EQ(widget().myRank->text, c.widget);
  }
}

TEST_F(BoardFaultsTest, AfterALevelOnlyTheRankIsRefreshed) {
  StubScores stub({{"PostScore.php", {"Done"}}, {"GetMyScore.php", {"me;Me;5;42;3\n"}}});
  Launch(stub.base());
  ASSERT_TRUE(Settle());
  ASSERT_EQ(WidgetAvatar(), "avatar_3");
  const SpritePtr other = Object("gameManager")->GetComponent<GameManager>()->listAvatarChoose[4];
  widget().myAvatar->SetSprite(other);
  widget().CallReload(false);
  EXPECT_EQ(widget().myRank->text, "???");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(widget().myRank->text, "42");
  EXPECT_EQ(widget().myAvatar->sprite, other);
  widget().CallReload(true);
  // The saved avatar at once, then the server's.
  EXPECT_EQ(WidgetAvatar(), "avatar_" + std::to_string(PlayerPrefs::GetInt("IndexAvatar", 1)));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(WidgetAvatar(), "avatar_3");
}

TEST_F(BoardFaultsTest, WithTheServerUnreachableTheBoardSaysSoAndKeepsItsLocalValues) {
  const RefusingPort nobody;
  LogLines log;
  OpenAsAnn(nobody.base());
  ExpectUnreachableWithLocalValues();
  EXPECT_GE(log.Count("net: "), 1);
  // The screen still works: its editor opens and closes.
  board().ButtonEditClick();
  EXPECT_TRUE(board().editing);
  board().ButtonExitClick();
  EXPECT_FALSE(board().editing);
}

// The own entry's rank label left unwired: the board still opens and fills the rest, and the
// wiring log names the label once, not once an opening.
TEST_F(BoardFaultsTest, AnUnwiredOwnRankLabelIsLoggedOnceAndTheRestIsShown) {
  const RefusingPort nobody;
  LogLines log;
  Launch(nobody.base());
  ASSERT_TRUE(Settle());
  PlayerPrefs::SetString("yourName", "Ann");
  SetField(board(), "myIndex", nullptr);
  OpenBoard();
  ASSERT_TRUE(Settle());
  board().CallStart();  // opened again
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Text("myName"), "Ann");
  EXPECT_EQ(log.Count("LeadBoard: missing myIndex"), 1);
}

TEST_F(BoardFaultsTest, ARefusedPostFetchesNothing) {
  for (const StubAnswer& post :
       {StubAnswer{"Error: busy", 200}, StubAnswer{"Done", 500}, StubAnswer{"null", 200}}) {
    SCOPED_TRACE(post.body + " " + std::to_string(post.status));
    StubScores stub({{"PostScore.php", post}, {"GetScore.php", {"1;Bo;5;0;1;bo\n"}}});
    OpenAsAnn(stub.base());
    ExpectUnreachableWithLocalValues();
    EXPECT_TRUE(stub.Bodies("GetScore.php").empty());
    EXPECT_TRUE(stub.Bodies("GetMyScore.php").empty());
  }
}

TEST_F(BoardFaultsTest, MalformedRowsAreSkippedAndAHugeNonPictureAvatarChangesNothing) {
  StubScores stub(
      {{"PostScore.php", {"Done"}},
       {"GetMyScore.php", {"me;Ann;7;bad;1\n"}},
       {"GetScore.php", {"1;Cy;50;2;0;big\nbroken row\n3;Bo;40;1;2;bo\n4;Di;x;1;1;di\n"}},
       {"avatars/big.jpg", {std::string(size_t{20} << 20, 'x')}}});
  LogLines log;
  OpenAsAnn(stub.base());
  // Every tier gets the same answer from the stub: two good rows of four.
  for (ScoreTier t : {ScoreTier::A, ScoreTier::B, ScoreTier::C, ScoreTier::D}) {
    ASSERT_EQ(RowCount(t), 2);
    EXPECT_EQ(TextOf(Child(Row(t, 0), "Name")), "Cy");
    EXPECT_EQ(TextOf(Child(Row(t, 1), "Name")), "Bo");
    // The 20 MB that is no picture leaves the template's avatar on the first row.
    EXPECT_EQ(SpriteOf(ChildAt(ChildAt(Child(Row(t, 0), "Avatar"), 0), 0)), "avatar_1");
    EXPECT_EQ(SpriteOf(ChildAt(ChildAt(Child(Row(t, 1), "Avatar"), 0), 0)), "avatar_2");
  }
  EXPECT_FALSE(Object("loadingCicle")->activeSelf());
  // One line per bad row or picture: the four tiers and the top-player widget read the list,
  // the widget's start refresh and the board read the own entry.
  EXPECT_EQ(log.Count("score list: row 2 skipped"), 5);
  EXPECT_EQ(log.Count("score list: row 4 skipped"), 5);
  EXPECT_EQ(log.Count("own entry: row 1 skipped"), 2);
  EXPECT_EQ(log.Count("big.jpg"), 5);
  EXPECT_EQ(Text("myIndex"), "?");  // the unreadable own entry keeps the local values
}

TEST_F(BoardFaultsTest, ATierAnsweringWithAnErrorHidesItsRowsAndAnEmptyAnswerRemovesOldCopies) {
  StubScores rows({{"PostScore.php", {"Done"}},
                   {"GetMyScore.php", {"null"}},
                   {"GetScore.php", {"1;Cy;50;2;1;c\n2;Bo;40;1;2;b\n3;Al;30;1;2;a\n"}}});
  OpenAsAnn(rows.base());
  ASSERT_EQ(RowCount(ScoreTier::C), 3);
  StubScores failing({{"PostScore.php", {"Done"}}, {"GetScore.php", {"1;X;1;1;1;x\n", 500}}});
  Modules::linkGetScores = failing.endpoints().getScores;
  board().CallStart();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(RowCount(ScoreTier::C), 0);
  EXPECT_EQ(List(ScoreTier::C).transform().childCount(), 2);  // heading and hidden template
  EXPECT_TRUE(Object("loadingCicle")->activeSelf());
}

TEST_F(BoardFaultsTest, TheTopPlayerWidgetShowsTheBestEntryWithItsDownloadedPicture) {
  StubScores stub({{"PostScore.php", {"Done"}},
                   {"GetMyScore.php", {"null"}},
                   {"GetScore.php", {"1;Top;900;3;0;top\n"}},
                   {"avatars/top.jpg", {PngBytes(64, 64)}}});
  OpenAsAnn(stub.base());
  auto& top = *Object("avatarTop")->GetComponent<GetInforTop1>();
  EXPECT_EQ(top.nameTop->text, "Top");
  EXPECT_EQ(top.bagdeTop->sprite->name, "badge_11");
  ASSERT_TRUE(top.avatarTop->sprite);
  EXPECT_EQ(top.avatarTop->sprite->texture()->width(), 64);
  // The widget's own request and the first row of each of the four tiers.
  EXPECT_EQ(stub.Bodies("avatars/top.jpg").size(), 5u);
}

TEST_F(BoardFaultsTest, TheListsScrollByDragAndWheelBetweenTheirEndsUnlessThePanelIsUp) {
  std::string rows;
  for (int i = 0; i < 30; ++i) rows += std::to_string(i) + ";P" + std::to_string(i) + ";9;1;1;p\n";
  StubScores stub(
      {{"PostScore.php", {"Done"}}, {"GetMyScore.php", {"null"}}, {"GetScore.php", {rows}}});
  OpenAsAnn(stub.base());
  auto& scroll = *Object("lists")->GetComponent<ScoreListScroll>();
  const float end = scroll.contentHeight() - scroll.size.y;
  ASSERT_GT(end, 50);  // four tiers of 30 rows, far longer than the window
  const Vec2 middle = Object("lists")->transform().position().xy();
  const auto input = [&](bool down, bool held, Vec2 at, float wheel = 0) {
    InputFrame f;
    f.pointerDown = down;
    f.pointerHeld = held;
    f.pointerWorld = at;
    f.wheel = wheel;
    host->SetInput(f);
    host->Frame();
  };
  EXPECT_EQ(scroll.scroll, 0);
  input(true, true, middle);
  input(false, true, middle + Vec2{0, 1.5f});  // dragging up brings later rows into view
  input(false, true, middle + Vec2{0, 2.0f});
  input(false, false, middle + Vec2{0, 2.0f});
  EXPECT_NEAR(scroll.scroll, 2.0f, 1e-4);
  input(false, false, middle, -1);  // the wheel towards the user goes down the list
  EXPECT_NEAR(scroll.scroll, 2.0f + scroll.wheelStep, 1e-4);
  input(false, false, middle, 1000);
  EXPECT_EQ(scroll.scroll, 0);  // not above the top
  input(false, false, middle, -1000);
  EXPECT_NEAR(scroll.scroll, end, 1e-3);  // nor past the end

  // The last row is in the window and drawn, once its turn among the new rows has come; the
  // first is not drawn.
  Frames(3);
  GameObject& last = Row(ScoreTier::D, 29);
  EXPECT_TRUE(Child(last, "Name").GetComponent<pp::Text>()->enabled());
  EXPECT_FALSE(Child(Row(ScoreTier::A, 0), "Name").GetComponent<pp::Text>()->enabled());

  // A tap outside the window, or any with the avatar panel up, scrolls nothing.
  input(true, true, {0, 3.5f});
  input(false, true, {0, 1.0f});
  EXPECT_NEAR(scroll.scroll, end, 1e-3);
  board().ButtonEditClick();
  input(true, true, middle);
  input(false, true, middle + Vec2{0, -3});
  input(false, false, middle, 5);
  EXPECT_NEAR(scroll.scroll, end, 1e-3);
}

}  // namespace
}  // namespace pp::test
