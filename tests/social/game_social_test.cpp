// The social network in the shipped game scene: the controller and analytics are there, the
// menu's buttons reach them, the menu follows the login, and the app events of a won and a lost
// level arrive in their order.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scene/game_manager.h"
#include "social/facebook_controller.h"
#include "social_fixture.h"
#include "state/modules.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

// Both helpers look objects up by their scene id, so the tests stay tied to the ids in the scene
// and not to the place an object has in the tree.
class GameSocialTest : public SocialTest {
 protected:
  // Counts the parents too: an object that is switched on inside a hidden box is not up.
  bool Up(const char* id) const { return Object(id)->activeInHierarchy(); }
  // A tap on the button of that object, as the player's would be.
  void Click(const char* id) {
    // An ASSERT leaves only Click, not the test that called it, so the lines after a failed tap
    // still run and may fail as well.
    auto* button = Object(id)->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(UiSystem::Current()->ClickButton(*button)) << id;
  }
};

TEST_F(GameSocialTest, TheSceneCarriesTheControllerAndInitialisesAnalytics) {
  Launch({.gameScene = true});
  Frames(2);
  ASSERT_TRUE(Modules::FBController);
  EXPECT_NE(Modules::FBController->GetComponent<FacebookController>(), nullptr);
  // The list is read back from the record on disk in call order, so its front is the first call
  // analytics got in this test.
  const std::vector<std::string> analytics = Operations("analytics");
  ASSERT_FALSE(analytics.empty());
  EXPECT_EQ(analytics.front(), "Initialize");
}

TEST_F(GameSocialTest, TheMenuLogsInAndThenShowsTheNameAndPicture) {
  Launch({.gameScene = true});
  Frames(2);
  ASSERT_TRUE(Up("fbLoginButton"));
  EXPECT_FALSE(Up("fbProfile"));
  EXPECT_FALSE(Up("fbScreenshotButton")) << "an upload needs a login";

  Click("fbLoginButton");
  ASSERT_TRUE(Up("socialLogin"));
  Object("socialNameField")->GetComponent<InputField>()->SetText("Zoe");
  Click("socialLoginOk");
  // The login answer comes back first and the requests for name and picture follow it, which takes
  // more than one frame.
  Frames(4);
  EXPECT_FALSE(Up("socialLogin"));
  EXPECT_FALSE(Up("fbLoginButton"));
  EXPECT_TRUE(Up("fbProfile"));
  EXPECT_TRUE(Up("fbScreenshotButton"));
  EXPECT_EQ(Object("fbProfileName")->GetComponent<Text>()->text, "Zoe");
  EXPECT_EQ(Object("fbProfilePicture")->GetComponent<Image>()->sprite, Modules::myFBAvatar);
}

TEST_F(GameSocialTest, ShareAndInviteButtonsAskBeforeAnythingIsSent) {
  Launch({.gameScene = true});
  Frames(2);
  Click("fbShareButton");
  EXPECT_TRUE(Up("socialConfirm"));
  EXPECT_EQ(Object("socialConfirmTitle")->GetComponent<Text>()->text, "SHARE");
  // The back key puts the share question away. While it is open the invitation would wait behind
  // it, and the title read below would still be SHARE.
  host->QueueBack();
  Frames(1);
  EXPECT_FALSE(Up("socialConfirm"));
  Click("fbInviteButton");
  EXPECT_EQ(Object("socialConfirmTitle")->GetComponent<Text>()->text, "INVITE FRIENDS");
}

TEST_F(GameSocialTest, AppEventsOfAWonAndALostLevelArriveInOrder) {
  Launch({.gameScene = true});
  Frames(2);
  // The tap starts the level, and with it comes game_start.
  Tap();
  Frames(1);
  EXPECT_EQ(AppEvents(), std::vector<std::string>{"game_start"});
  auto* gm = host->world().FindObjectOfType<GameManager>();
  ASSERT_NE(gm, nullptr);
  // A full slider wins the level without a throw. The slider is set first so that its value and
  // the argument of SliderSet agree.
  gm->LevelSlider->SetValue(1);
  gm->SliderSet(1);
  EXPECT_EQ(AppEvents(), (std::vector<std::string>{"game_start", "game_end", "game_end_levels"}));

  // The new launch keeps the data folder, so the calls of the won level are still in the record.
  Launch({.gameScene = true});
  Frames(2);
  Tap();
  Frames(1);
  // Three names are left from the first run and this run's game_start makes four, so `before` is 4
  // and the check below compares only what the loss adds.
  const size_t before = AppEvents().size();
  KnifeScript::Thrower()->SetGameOver();
  // The events are read after a pause of game time, because the end of the level plays out over
  // some frames.
  Wait(0.6f);
  const std::vector<std::string> events = AppEvents();
  EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
            (std::vector<std::string>{"game_end", "game_end_endless"}));
}

TEST_F(GameSocialTest, PushMessagesAreLoggedByTheirSenderAndOneWithoutIsSkipped) {
  Launch({.gameScene = true});
  Frames(2);
  DesktopPushService* push = host->services().desktop.push;
  ASSERT_NE(push, nullptr);
  push->EmitToken("push", "tok-31f0aa77c2");
  // A message built from defaults names no sender. It is sent before the good one, to show that
  // skipping it does not stop the next from being logged.
  push->EmitMessage("push", PushMessage{});
  PushMessage news;
  news.from = "news-team";
  push->EmitMessage("push", news);
  Frames(2);
  EXPECT_TRUE(Logged("without a sender"));
  EXPECT_TRUE(Logged("Received a new message from: news-team"));
  // Only a part of the token is searched for, so a line that prints the token shortened around
  // that part is caught too.
  for (const std::string& line : log) EXPECT_EQ(line.find("31f0aa77c2"), std::string::npos) << line;
}

// The analytics and attribution events of level starts and ends, with their scores.
class ProgressionTest : public GameSocialTest {
 protected:
  struct Progression {
    std::string status;
    int score;  // -1 without one
  };
  // Reads the whole record again on each call, so the same test can watch the list grow. A missing
  // score becomes -1, which keeps it apart from a real score of 0.
  std::vector<Progression> Progressions() const {
    std::vector<Progression> events;
    for (const nlohmann::json& call : Calls("analytics"))
      if (call["operation"] == "ProgressionEvent")
        events.push_back({call["args"]["status"], call["args"].value("score", -1)});
    return events;
  }
  // The names alone are kept, in the order sent. Other operations of the attribution service are
  // left out.
  std::vector<std::string> Attributions() const {
    std::vector<std::string> names;
    for (const nlohmann::json& call : Calls("attribution"))
      if (call["operation"] == "SendEvent") names.push_back(call["args"]["name"]);
    return names;
  }
  // The saved keys are written after the boot and before the scene loads, so its objects find them
  // from the start. On return the level is already running and its start event is recorded.
  void StartAt(int level) {
    Launch({.gameScene = true, .beforeScene = [level](EngineHost&) {
              PlayerPrefs::SetInt("first", 1);
              PlayerPrefs::SetInt("LevCount", level);
            }});
    Frames(2);
    Tap();
    Frames(1);
  }
};

TEST_F(ProgressionTest, GivingUpAtLevelSevenCompletesWithScoreSevenAndARetryStartsAgain) {
  StartAt(7);
  ASSERT_EQ(Progressions().size(), 1u);
  EXPECT_EQ(Progressions()[0].status, "start");
  EXPECT_EQ(Progressions()[0].score, -1);
  EXPECT_EQ(Attributions(), std::vector<std::string>{"af_StartGame"});

  KnifeScript::Thrower()->SetGameOver();
  Wait(0.6f);
  ASSERT_TRUE(Up("gameOver"));
  // The loss alone is not yet counted as an end here: the second progression event is looked for
  // after giving up, and its score is the level set by StartAt, 7.
  Click("btnGiveUp");
  Frames(2);
  ASSERT_EQ(Progressions().size(), 2u);
  EXPECT_EQ(Progressions()[1].status, "complete");
  EXPECT_EQ(Progressions()[1].score, 7);

  Wait(1.5f);  // the loading box that may follow a level end
  // Either box may or may not have come up, so each is checked first. An open one is hidden to let
  // the next tap start a level.
  for (const char* box : {"interPopupBox", "boxShowVideo"})
    if (Up(box)) Object(box)->SetActive(false);
  Tap();
  Frames(1);
  ASSERT_EQ(Progressions().size(), 3u) << "one start event per level start, also after a retry";
  EXPECT_EQ(Progressions()[2].status, "start");
  EXPECT_EQ(Attributions(), (std::vector<std::string>{"af_StartGame", "af_StartGame"}));
}

TEST_F(ProgressionTest, LeavingALevelCompletesWithTheLevelAsScore) {
  StartAt(4);
  // The home button only opens the question; the level is left once Yes is clicked.
  host->world().FindObjectOfType<GameManager>()->ButHomeClick();
  ASSERT_TRUE(Up("exitMen"));
  Click("btnExitYes");
  Frames(2);
  ASSERT_EQ(Progressions().size(), 2u);
  EXPECT_EQ(Progressions()[1].status, "complete");
  EXPECT_EQ(Progressions()[1].score, 4);
  // Leaving sends game_end alone, without the game_end_levels of a win or the game_end_endless of
  // a loss.
  EXPECT_EQ(AppEvents(), (std::vector<std::string>{"game_start", "game_end"}));
}

}  // namespace
}  // namespace pp
