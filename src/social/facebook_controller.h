#pragma once
// The one social-network controller of a process: it initialises the SDK, reports every
// resumption of the app, logs the player in with read permissions, fetches the player's first
// name and picture, offers a feed share, a friend invitation and a screenshot upload to the
// scene's buttons, and logs the game's app events for other components (through
// Modules::FBController). A second controller destroys itself at creation.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"

namespace pp {

struct SocialResult;

class FacebookController : public Component {
  PP_COMPONENT(FacebookController)
 public:
  // True once a controller has set itself up in this process; the installing controller clears
  // it when it goes (with its world, at the end of the process in the game).
  static bool install;

  FacebookController() = default;
  FacebookController(const FacebookController&) = default;
  ~FacebookController() override;

  void Awake() override;
  void OnApplicationPause(bool paused) override;

  void SetInit();
  void FBlogin();
  void LoginReadCallback(const SocialResult& result);
  void LoginPublishCallback(const SocialResult& result);
  void DealWithFBMenus(bool isLoggedIn);
  void DisplayUsername(const SocialResult& result);
  void DisplayProfilePic(const SocialResult& result);
  void ShareWithFriends();
  void InviteFriends();
  // At the end of the frame: the drawn screen as a 24-bit PNG, uploaded to "me/photos". The
  // encoding runs off the main thread; the upload follows once it is done.
  void TakeScreenshot();
  void OnPostScreenShot(const SocialResult& result);

  // The "data" list of a JSON object; an empty list for an object without it. Text that is not
  // a JSON object, or whose "data" is not a list, also gives an empty list (logged).
  static std::vector<nlohmann::json> DeserializeScores(std::string_view response);
  // "/{id}/picture", followed by "?g" and the query when a width, height or type is given.
  static std::string GetPictureURL(const std::string& facebookID,
                                   std::optional<int> width = std::nullopt,
                                   std::optional<int> height = std::nullopt,
                                   std::optional<std::string> type = std::nullopt);

  // App events, each logged with no value and no parameters.
  void LogGame_startEvent();
  void LogGame_endEvent();
  void LogGame_end_levelsEvent();
  void LogGame_end_endlessEvent();
  void LogAd_shown_interstitialEvent();
  void LogOmc_shownEvent();
  void LogRewarded_shownEvent();

 private:
  Routine ScreenshotRoutine();
  void LogAppEvent(const char* name);

  Fresh<bool> installed_;  // this is the controller that set `install`; copies are not
};

}  // namespace pp
