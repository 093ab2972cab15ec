// The social network in the shipped game scene: the controller and analytics are there, the
// menu's buttons reach them, the menu follows the login, and the app events of a won and a lost
// level arrive in their order.
#include <gtest/gtest.h>

#include "platform/core/world.h"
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

class GameSocialTest : public SocialTest {
 protected:
  bool Up(const char* id) const { return Object(id)->activeInHierarchy(); }
  // A tap on the button of that object, as the player's would be.
  void Click(const char* id) {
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
  host->QueueBack();
  Frames(1);
  EXPECT_FALSE(Up("socialConfirm"));
  Click("fbInviteButton");
  EXPECT_EQ(Object("socialConfirmTitle")->GetComponent<Text>()->text, "INVITE FRIENDS");
}

TEST_F(GameSocialTest, AppEventsOfAWonAndALostLevelArriveInOrder) {
  Launch({.gameScene = true});
  Frames(2);
  Tap();
  Frames(1);
  EXPECT_EQ(AppEvents(), std::vector<std::string>{"game_start"});
  auto* gm = host->world().FindObjectOfType<GameManager>();
  ASSERT_NE(gm, nullptr);
  gm->LevelSlider->SetValue(1);
  gm->SliderSet(1);
  EXPECT_EQ(AppEvents(), (std::vector<std::string>{"game_start", "game_end", "game_end_levels"}));

  Launch({.gameScene = true});
  Frames(2);
  Tap();
  Frames(1);
  const size_t before = AppEvents().size();
  KnifeScript::Thrower()->SetGameOver();
  Wait(0.6f);
  const std::vector<std::string> events = AppEvents();
  EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
            (std::vector<std::string>{"game_end", "game_end_endless"}));
}

}  // namespace
}  // namespace pp
