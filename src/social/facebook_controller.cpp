/*
 * Connects the game to the social service: login, profile, sharing, screenshots and app events.
 * Awake lets one controller claim the place, initialises the service and publishes the object in
 * Modules, where LogOnController finds it for events arriving through AppEventSeam. A confirmed
 * login, found at start or made by the player, leads to DealWithFBMenus, whose answers fill the
 * name and avatar in Modules. The service is looked up again at each use, and its absence makes
 * the call do nothing.
 */
#include "social/facebook_controller.h"

#include <chrono>
#include <future>

#include "platform/components/engine_services.h"
#include "platform/components/screen_capture.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/image/image_codec.h"
#include "platform/image/sprite.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "state/app_event_seam.h"
#include "state/modules.h"

namespace pp {

namespace {

// Side in pixels of the square cut from the profile picture. The picture request and the avatar
// link spell out the same 128, so change them together.
constexpr int kPictureSide = 128;

// Logs `event` on the scene's published controller; skipped while none is published.
void LogOnController(AppEvent event) {
  GameObject* holder = Modules::FBController.get();
  if (!holder) return;
  auto* controller = holder->GetComponent<FacebookController>();
  if (!controller) {
    LogMissing("app event seam", "a FacebookController on Modules.FBController");
    return;
  }
  // An event without a case here is dropped without a log line.
  switch (event) {
    case AppEvent::GameStart:
      controller->LogGame_startEvent();
      break;
    case AppEvent::GameEnd:
      controller->LogGame_endEvent();
      break;
    case AppEvent::GameEndLevels:
      controller->LogGame_end_levelsEvent();
      break;
    case AppEvent::GameEndEndless:
      controller->LogGame_end_endlessEvent();
      break;
    case AppEvent::AdShownInterstitial:
      controller->LogAd_shown_interstitialEvent();
      break;
    case AppEvent::OmcShown:
      controller->LogOmc_shownEvent();
      break;
    case AppEvent::RewardedShown:
      controller->LogRewarded_shownEvent();
      break;
  }
}

// Installs the handler as a side effect of static initialisation; the comma expression then gives
// the constant its value, true.
[[maybe_unused]] const bool pp_app_events_installed =
    (AppEventSeam::Install(&LogOnController), true);

}  // namespace

// Shared by all instances: true while the controller that claimed the place exists.
bool FacebookController::install = false;

PP_DEFINE_COMPONENT(FacebookController)

void FacebookController::Describe(ClassBuilder<FacebookController>& c) {
  c.Op("SetInit", &FacebookController::SetInit);
  c.Op("FBlogin", &FacebookController::FBlogin);
  c.Op("DealWithFBMenus", &FacebookController::DealWithFBMenus);
  c.Op("ShareWithFriends", &FacebookController::ShareWithFriends);
  c.Op("InviteFriends", &FacebookController::InviteFriends);
  c.Op("TakeScreenshot", &FacebookController::TakeScreenshot);
  c.Op("LogGame_startEvent", &FacebookController::LogGame_startEvent);
  c.Op("LogGame_endEvent", &FacebookController::LogGame_endEvent);
  c.Op("LogGame_end_levelsEvent", &FacebookController::LogGame_end_levelsEvent);
  c.Op("LogGame_end_endlessEvent", &FacebookController::LogGame_end_endlessEvent);
  c.Op("LogAd_shown_interstitialEvent", &FacebookController::LogAd_shown_interstitialEvent);
  c.Op("LogOmc_shownEvent", &FacebookController::LogOmc_shownEvent);
  c.Op("LogRewarded_shownEvent", &FacebookController::LogRewarded_shownEvent);
}

void FacebookController::Awake() {
  // A second controller destroys its own object and returns before publishing, so
  // Modules::FBController keeps pointing at the first.
  if (install) {
    world()->Destroy(gameObject());
    return;
  }
  install = true;
  // Marks this instance as the claimant. Without it, the destructor of a rejected duplicate would
  // clear the shared flag while the first controller is still in use.
  installed_.value = true;
  // The engine never unloads a scene, so the object already lives as long as the app.
  if (ISocialService* social = OutsideService(&Services::social)) {
    if (social->IsInitialized()) {
      social->ActivateApp();
      SetInit();
    } else {
      // The callback can run after this object is gone, so it tests `self` before SetInit.
      // Activating the app does not need the object and goes ahead regardless.
      social->Init([self = Ref<FacebookController>(this)] {
        if (ISocialService* ready = OutsideService(&Services::social)) ready->ActivateApp();
        if (self) self->SetInit();
      });
    }
  } else {
    Log("FacebookController: no social service; login, sharing and app events do nothing");
  }
  // Published even without a social service, so LogOnController still finds a controller and the
  // event ends quietly in LogAppEvent.
  Modules::FBController = gameObject();
}

FacebookController::~FacebookController() {
  if (installed_.value) install = false;
}

void FacebookController::OnApplicationPause(bool paused) {
  ISocialService* social = OutsideService(&Services::social);
  // Only the return to the foreground counts. If the service is still not initialised by then, it
  // is initialised again, but that path activates the app without refreshing the profile as Awake
  // does.
  if (paused || !social) return;
  if (social->IsInitialized()) {
    social->ActivateApp();
  } else {
    social->Init([] {
      if (ISocialService* ready = OutsideService(&Services::social)) ready->ActivateApp();
    });
  }
}

// Picks up a login that is already in force once the service is ready; for a player who is not
// logged in, DealWithFBMenus returns at once.
void FacebookController::SetInit() {
  if (ISocialService* social = OutsideService(&Services::social))
    DealWithFBMenus(social->IsLoggedIn());
}

void FacebookController::FBlogin() {
  ISocialService* social = OutsideService(&Services::social);
  if (!social) return;
  social->LogInWithReadPermissions({"user_friends", "public_profile", "email"},
                                   [self = Ref<FacebookController>(this)](const SocialResult& r) {
                                     if (self) self->LoginReadCallback(r);
                                   });
}

void FacebookController::LoginReadCallback(const SocialResult& result) {
  if (!result.error.empty()) {
    Log(result.error);
    return;
  }
  ISocialService* social = OutsideService(&Services::social);
  if (!social) return;
  // An answer without an error is not taken as proof of a login. The service is asked, so this can
  // still end in "FB is not logged in" with no profile requested.
  const bool loggedIn = social->IsLoggedIn();
  Log(loggedIn ? "FB is logged in" : "FB is not logged in");
  DealWithFBMenus(loggedIn);
}

void FacebookController::LoginPublishCallback(const SocialResult& /*result*/) {}

// Sends two independent requests, for the name and the picture, whose answers may come in either
// order. The user id is stored straight away, so it can be set while the name and avatar still
// hold their earlier values.
void FacebookController::DealWithFBMenus(bool isLoggedIn) {
  ISocialService* social = OutsideService(&Services::social);
  if (!isLoggedIn || !social) return;
  Ref<FacebookController> self(this);
  social->GraphRequest("/me?fields=first_name", GraphMethod::Get, [self](const SocialResult& r) {
    if (self) self->DisplayUsername(r);
  });
  social->GraphRequest("/me/picture?type=square&height=128&width=128", GraphMethod::Get,
                       [self](const SocialResult& r) {
                         if (self) self->DisplayProfilePic(r);
                       });
  Modules::myFBId = social->CurrentUserId();
}

void FacebookController::DisplayUsername(const SocialResult& result) {
  if (!result.error.empty()) {
    Log(result.error);
    return;
  }
  // An answer that is not an object gets the end iterator, so it takes the same exit as an object
  // without the key.
  auto name = result.data.is_object() ? result.data.find("first_name") : result.data.end();
  if (name == result.data.end()) {
    Log("FacebookController: the name answer has no first_name");
    return;
  }
  // get<std::string> throws on other JSON types, so those are kept as their JSON text: the number
  // 42 becomes "42".
  Modules::myFBName = name->is_string() ? name->get<std::string>() : name->dump();
}

void FacebookController::DisplayProfilePic(const SocialResult& result) {
  if (!result.texture) {
    Log("FacebookController: the picture answer has no texture" +
        (result.error.empty() ? std::string() : " (" + result.error + ")"));
    return;
  }
  // The sprite below takes a 128x128 rectangle at 0, 0, so both sides must reach that size. A
  // 200x200 picture passes and is cropped; a 100x200 one returns here, leaving the earlier avatar
  // and link in place.
  if (result.texture->width() < kPictureSide || result.texture->height() < kPictureSide) {
    Log("FacebookController: the profile picture is smaller than 128x128; kept the old one");
    return;
  }
  Modules::myFBAvatar = Sprite::Create(result.texture, {0, 0, kPictureSide, kPictureSide}, {0, 0});
  ISocialService* social = OutsideService(&Services::social);
  // For user 42 the part after the base is "42/picture?g&width=128&height=128". No slash is added,
  // so a configured socialGraphUrl must end with one.
  Modules::myFBAvatarLink =
      EngineServices::Current().Setting("socialGraphUrl", "https://graph.facebook.com/") +
      (social ? social->CurrentUserId() : std::string()) + "/picture?g&width=128&height=128";
  Log(Modules::myFBAvatarLink);
}

void FacebookController::ShareWithFriends() {
  if (ISocialService* social = OutsideService(&Services::social))
    social->FeedShare({.toId = "",
                       .link = "",
                       .linkName = "Name",
                       .linkCaption = "CAP",
                       .linkDescription = "DES",
                       .picture = "",
                       .mediaSource = ""});
}

void FacebookController::InviteFriends() {
  if (ISocialService* social = OutsideService(&Services::social))
    social->AppRequest({.message = "This game is awesome, join me. now.",
                        .data = "",
                        .title = "Invite your friends to join you"});
}

void FacebookController::TakeScreenshot() {
  StartCoroutine(ScreenshotRoutine());
}

Routine FacebookController::ScreenshotRoutine() {
  // Lets the frame finish drawing, so that the capture holds a complete picture.
  co_await WaitForEndOfFrame();
  TexturePtr screen = CaptureScreen();
  if (!screen) {
    Log("FacebookController: no screen to capture; no photo posted");
    co_return;
  }
  // Encodes on another thread, and the lambda's own TexturePtr keeps the pixels alive meanwhile.
  // The loop below polls with a zero wait once a frame, so the game keeps running. Destroying the
  // coroutine early would block until the encoding ends, as the future comes from std::async.
  std::future<std::vector<uint8_t>> png =
      std::async(std::launch::async, [screen] { return EncodePng(*screen, PngChannels::Rgb); });
  while (png.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await NextFrame();
  GraphForm form;
  // A future's get() works only once, so the bytes go straight into the form and the check for a
  // failed encoding reads them from there.
  form.files.push_back({"image", "Screenshot.png", "image/png", png.get()});
  if (form.files.front().bytes.empty()) {
    Log("FacebookController: the screenshot could not be encoded; no photo posted");
    co_return;
  }
  // Looked up only now, because several frames may have passed since the capture began.
  ISocialService* social = OutsideService(&Services::social);
  if (!social) co_return;
  social->GraphRequest(
      "me/photos", GraphMethod::Post,
      [self = Ref<FacebookController>(this)](const SocialResult& r) {
        if (self) self->OnPostScreenShot(r);
      },
      form);
}

void FacebookController::OnPostScreenShot(const SocialResult& /*result*/) {
  Log("Post image OK");
}

std::vector<nlohmann::json> FacebookController::DeserializeScores(std::string_view response) {
  // With exceptions turned off, malformed text yields a discarded value. That is not an object
  // either, so it takes the same exit as valid JSON of another kind, such as a bare list.
  const nlohmann::json parsed = nlohmann::json::parse(response, nullptr, false);
  if (!parsed.is_object()) {
    Log("FacebookController: the scores are not a JSON object");
    return {};
  }
  auto data = parsed.find("data");
  // A missing "data" gives an empty list without a log line, unlike a "data" of the wrong type.
  if (data == parsed.end()) return {};
  if (!data->is_array()) {
    Log("FacebookController: the scores' data is not a list");
    return {};
  }
  // Copies the entries out, since `parsed` ends with this call. Their contents are not checked, so
  // callers must test each entry's type.
  return data->get<std::vector<nlohmann::json>>();
}

std::string FacebookController::GetPictureURL(const std::string& facebookID,
                                              std::optional<int> width, std::optional<int> height,
                                              std::optional<std::string> type) {
  // Each option brings its own leading "&", so "?g" goes before them and none has to know whether
  // it is first. Id 42 with width 128 and type "square" gives
  // "/42/picture?g&width=128&type=square"; with no options it is "/42/picture".
  const std::string path = "/" + facebookID + "/picture";
  std::string query;
  if (width) query += "&width=" + std::to_string(*width);
  if (height) query += "&height=" + std::to_string(*height);
  if (type) query += "&type=" + *type;
  return query.empty() ? path : path + "?g" + query;
}

// The named event methods below all go through here, so a missing service is handled in one place
// by dropping the event.
void FacebookController::LogAppEvent(const char* name) {
  if (ISocialService* social = OutsideService(&Services::social)) social->LogAppEvent(name);
}

// Reached from LogOnController for AppEvent::GameStart, and also registered as an operation in
// Describe. A new event needs its method, its Op line and its case in that switch.
void FacebookController::LogGame_startEvent() {
  LogAppEvent("game_start");
}
void FacebookController::LogGame_endEvent() {
  LogAppEvent("game_end");
}
void FacebookController::LogGame_end_levelsEvent() {
  LogAppEvent("game_end_levels");
}
void FacebookController::LogGame_end_endlessEvent() {
  LogAppEvent("game_end_endless");
}
void FacebookController::LogAd_shown_interstitialEvent() {
  LogAppEvent("ad_shown_interstitial");
}
void FacebookController::LogOmc_shownEvent() {
  LogAppEvent("omc_shown");
}
void FacebookController::LogRewarded_shownEvent() {
  LogAppEvent("rewarded_shown");
}

}  // namespace pp
