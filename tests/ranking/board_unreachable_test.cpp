// The leaderboard when the score server cannot be reached: refused at once, or accepting and
// never answering. The board says so with a RETRY button after a bounded wait, asks again on
// RETRY or on reopening once the server is back, and touches no saved key.
#include <gtest/gtest.h>

#include <map>

#include "board_host.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "ranking/lead_board.h"
#include "server/server_process.h"
#include "stub_scores.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

constexpr const char* kMessage = "Cannot reach the ranking. Check your connection.";

// The saved keys a player has built up; the board must leave every one as it was.
std::map<std::string, std::string> SavedState() {
  return {{"yourName", PlayerPrefs::GetString("yourName", "?")},
          {"LevCount", std::to_string(PlayerPrefs::GetInt("LevCount", -1))},
          {"Coins", std::to_string(PlayerPrefs::GetInt("Coins", -1))},
          {"KnifeSel", std::to_string(PlayerPrefs::GetInt("KnifeSel", -1))},
          {"IndexAvatar", std::to_string(PlayerPrefs::GetInt("IndexAvatar", -1))}};
}

class BoardUnreachableTest : public BoardHostTest {
 protected:
  static std::string Base(int port) { return "http://127.0.0.1:" + std::to_string(port); }
  // Launches as Ann at level 7 with 40 coins.
  void LaunchAsAnn(const std::string& base) {
    Launch(base);
    PlayerPrefs::SetString("yourName", "Ann");
    PlayerPrefs::SetInt("LevCount", 7);
    PlayerPrefs::SetInt("Coins", 40);
    PlayerPrefs::Save();
    saved = SavedState();
  }
  bool Unreachable() const { return Object("unreachablePanel")->activeInHierarchy(); }
  void ExpectUnreachable() {
    EXPECT_TRUE(Unreachable());
    EXPECT_EQ(Text("unreachableMessage"), kMessage);
    EXPECT_FALSE(Object("loadingCicle")->activeSelf());
    EXPECT_FALSE(Object("listScoreParent")->activeSelf());
    EXPECT_EQ(Text("myName"), "Ann");  // the local entry stays
  }
  void ExpectFilledForAnn() {
    EXPECT_FALSE(Unreachable());
    EXPECT_FALSE(Object("loadingCicle")->activeSelf());
    EXPECT_TRUE(Object("listScoreParent")->activeSelf());
    EXPECT_EQ(Text("myIndex"), "1");
    ASSERT_EQ(RowCount(ScoreTier::D), 1);
    EXPECT_EQ(TextOf(Child(Row(ScoreTier::D, 0), "Name")), "Ann");
  }
  // A player's tap on RETRY.
  void TapRetry() {
    auto* retry = Object("rankingRetry")->GetComponent<Button>();
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(UiSystem::Current()->ClickButton(*retry));
  }
  void CloseBoard() {
    board().ButtonCloseClick();
    Frames(1);
  }

  TempDir scratch;
  std::map<std::string, std::string> saved;
};

TEST_F(BoardUnreachableTest, ARefusedServerIsToldAtOnceAndRetryOrReopeningWorkOnceItIsBack) {
  int port = 0;
  {
    const ServerProcess gone(scratch / "probe", {"--access-log", "off"});
    port = gone.port();
  }  // killed: the port now refuses
  LaunchAsAnn(Base(port));
  const double opened = host->gameTime();
  OpenBoard();
  ASSERT_TRUE(StepUntil([&] { return Unreachable(); }));
  EXPECT_LT(host->gameTime() - opened, 1.0) << "a refused connection is told at once";
  ExpectUnreachable();
  EXPECT_EQ(TextOf(ChildAt(*Object("rankingRetry"), 0)), "RETRY");

  {
    const ServerProcess back(scratch / "scores", {"--listen", "127.0.0.1:" + std::to_string(port),
                                                  "--access-log", "off", "--post-rate", "0"});
    TapRetry();
    EXPECT_FALSE(Unreachable()) << "RETRY shows the loading state while it asks";
    ASSERT_TRUE(Settle());
    ExpectFilledForAnn();
    CloseBoard();
  }
  // Down again: reopening says so; back once more: closing and reopening fills the board.
  OpenBoard();
  ASSERT_TRUE(StepUntil([&] { return Unreachable(); }));
  CloseBoard();
  const ServerProcess again(scratch / "scores", {"--listen", "127.0.0.1:" + std::to_string(port),
                                                 "--access-log", "off", "--post-rate", "0"});
  OpenBoard();
  ASSERT_TRUE(Settle());
  ExpectFilledForAnn();
  EXPECT_EQ(SavedState(), saved);
}

TEST_F(BoardUnreachableTest, AServerThatNeverAnswersIsGivenUpOnAfterTheBoundedWait) {
  StubScores stub({{"PostScore.php", {"Done", 200, "post"}},
                   {"GetMyScore.php", {"me;Ann;7;1;1\n"}},
                   {"GetScore.php", {"1;Ann;7;0;1;me\n"}}});
  LaunchAsAnn(stub.base());
  OpenBoard();
  const float wait = board().answerWait;
  Frames(static_cast<int>((wait - 0.5f) * 60));
  EXPECT_FALSE(Unreachable()) << "still within the wait";
  EXPECT_TRUE(Object("loadingCicle")->activeSelf());
  Frames(60);
  ExpectUnreachable();

  // The server comes back: the posts held so far answer, RETRY asks again and fills the board.
  stub.gates().Open("post");
  TapRetry();
  ASSERT_TRUE(Settle());
  ExpectFilledForAnn();
  // The wait of the earlier opening has run out; it does not bring the message back.
  Frames(static_cast<int>(wait * 60) + 30);
  EXPECT_FALSE(Unreachable());
  EXPECT_EQ(SavedState(), saved);
}

}  // namespace
}  // namespace pp::test
