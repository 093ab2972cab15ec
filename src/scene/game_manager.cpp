/*
 * Runs the play scene's shared screen state: level bar, score, backgrounds, the exit and quit
 * boxes and the links to outside services. Awake prepares saved state and publishes the scene's
 * references to Modules; Start then uses them. Cuts raise SliderValue, the target, while Update
 * moves the visible bar towards it, and the level completes once the visible bar is full. The back
 * key closes the topmost open box or opens the one that fits the knife's state. Ranking, rewards,
 * the thrower and the mixer are reached through seams.
 */
#include "scene/game_manager.h"

#include <algorithm>
#include <optional>

#include "platform/components/animator.h"
#include "platform/components/engine_services.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/player_prefs.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scene/cocktail_seam.h"
#include "scene/failed_box.h"
#include "scene/ranking_seam.h"
#include "scene/reward_seam.h"
#include "scene/thrower_seam.h"
#include "scene/timer_controller.h"
#include "state/app_event_seam.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {

namespace {

constexpr const char* kAppId = "com.brackenfold.wrenbarrow";
constexpr int kFrameRate = 60;
// The shown level bar closes this share of its gap to SliderValue per second (smoothed frames).
constexpr float kBarFollowRate = 10;
// A cut fills kFirstLevelCutStep of the bar on level 1, and less on each level up to
// kSlowestBarLevel, from where a level always takes as many cuts.
constexpr float kFirstLevelCutStep = 0.1f;
constexpr int kSlowestBarLevel = 7;

// Null is a normal answer for this service and for push below: the callers skip their step without
// logging it.
IAttributionService* Attribution() {
  Services* outside = EngineServices::Current().outside;
  return outside ? outside->attribution.get() : nullptr;
}

IPushService* Push() {
  Services* outside = EngineServices::Current().outside;
  return outside ? outside->push.get() : nullptr;
}

// A box that is not wired counts as closed, so the back key passes on to the next case.
bool IsActive(const Ref<GameObject>& box) {
  return box && box->activeSelf();
}

TimerController* Timer(const GameManager& gm) {
  return RequiredOn<TimerController>(gm, gm.barTimer, "a TimerController on barTimer");
}

}  // namespace

PP_DEFINE_COMPONENT(GameManager)

void GameManager::Describe(ClassBuilder<GameManager>& c) {
  c.Field("ScoreCount", &GameManager::ScoreCount);
  c.Field("Score", &GameManager::Score);
  c.Field("LevelText", &GameManager::LevelText);
  c.Field("LevelSlider", &GameManager::LevelSlider);
  c.Field("levelEffect", &GameManager::levelEffect);
  c.Field("SliderValue", &GameManager::SliderValue);
  c.Field("activeFruitCont", &GameManager::activeFruitCont);
  c.Field("indexBGNow", &GameManager::indexBGNow);
  c.Field("LevComp", &GameManager::LevComp);
  c.Field("GameOver", &GameManager::GameOver);
  c.Field("boxFailed", &GameManager::boxFailed);
  c.Field("ExitMen", &GameManager::ExitMen);
  c.Field("QuitGame", &GameManager::QuitGame);
  c.Field("knifeShop", &GameManager::knifeShop);
  c.Field("RateUsUI", &GameManager::RateUsUI);
  c.Field("boxShowVideo", &GameManager::boxShowVideo);
  c.Field("interPopupBox", &GameManager::interPopupBox);
  c.Field("boxCocktail", &GameManager::boxCocktail);
  c.Field("barCocktail", &GameManager::barCocktail);
  c.Field("barXSpeed", &GameManager::barXSpeed);
  c.Field("myBadge", &GameManager::myBadge);
  c.Field("playWow", &GameManager::playWow);
  c.Field("effectExlosion", &GameManager::effectExlosion);
  c.Field("barTimer", &GameManager::barTimer);
  c.Field("lifeControl", &GameManager::lifeControl);
  c.Field("mineRankBar", &GameManager::mineRankBar);
  c.Field("audioNewWeapon", &GameManager::audioNewWeapon);
  c.Field("FruitStorageRotate", &GameManager::FruitStorageRotate);
  c.Field("FruitStorageToss", &GameManager::FruitStorageToss);
  c.Field("listFriuts", &GameManager::listFriuts);
  c.Field("listBooms", &GameManager::listBooms);
  c.Field("listIndexFruits", &GameManager::listIndexFruits);
  c.Field("listIndexBooms", &GameManager::listIndexBooms);
  c.Field("listLevelCocktail", &GameManager::listLevelCocktail);
  c.Field("listLevelBadge", &GameManager::listLevelBadge);
  c.Field("background", &GameManager::background);
  c.Field("listBackground", &GameManager::listBackground);
  c.Field("listBackgroundChristmas", &GameManager::listBackgroundChristmas);
  c.Field("listAvatarChoose", &GameManager::listAvatarChoose);
  c.Field("containAvatar", &GameManager::containAvatar);
  c.Field("avatarEntry", &GameManager::avatarEntry);
  c.Field("avatarBrowse", &GameManager::avatarBrowse);
  c.Field("bgTop1", &GameManager::bgTop1);
  c.Field("bgTop2", &GameManager::bgTop2);
  c.Field("bgTop3", &GameManager::bgTop3);
  c.Field("bgTop4", &GameManager::bgTop4);
  c.Field("bgOther", &GameManager::bgOther);
  c.Op("ScoreSet", &GameManager::ScoreSet);
  c.Op("SliderSet", &GameManager::SliderSet);
  c.Op("SliderReduct", &GameManager::SliderReduct);
  c.Op("SliderLoad", &GameManager::SliderLoad);
  c.Op("RandomBackground", &GameManager::RandomBackground);
  c.Op("ButHomeClick", &GameManager::ButHomeClick);
  c.Op("ButPolicyClick", &GameManager::ButPolicyClick);
  c.Op("GenericTracker", &GameManager::GenericTracker);
  c.Op("OnTokenReceived", &GameManager::OnTokenReceived);
}

// Runs before any other component of the scene starts: they rely on the published fields.
void GameManager::Awake() {
  // The order below matters: the first-run values must be saved before ShowLevel reads the level,
  // and the fields published before the mixer and ranking calls, so code behind those seams can
  // already read them.
  Modules::ApplySettings(EngineServices::Current().settings);
  Application::targetFrameRate = kFrameRate;
  SetUpSavedState();
  RankingSeam::LoadSavedAvatarChoice();
  ShowLevel();
  indexBGNow = Random::Range(0, static_cast<int>(BackgroundList().size()));
  ShowBackground(indexBGNow);
  Publish();
  CocktailSeam::UpdateListCocktailNow();
  RankingSeam::CheckNewBadge();
  if (IAttributionService* attribution = Attribution())
    attribution->SetCustomerUserId(attribution->ServiceDeviceId());
}

void GameManager::Start() {
  // Needs Modules::barXSpeed, which Publish set in Awake; without it the speed boost check logs a
  // missing bar and returns.
  RewardSeam::CheckShowXSpeed();
  BuildAvatarGrid();
  SetUpAttribution();
  SubscribePush();
}

void GameManager::Update() {
  SmoothLevelBar();
  HandleBackKey();
}

// The push callbacks capture this, so they must not outlive the manager. Clearing the ids also
// lets SubscribePush attach again.
void GameManager::OnDestroy() {
  if (IPushService* push = Push()) {
    push->OnTokenReceived.Detach(tokenHandler_);
    push->OnMessageReceived.Detach(messageHandler_);
  }
  tokenHandler_ = messageHandler_ = 0;
}

void GameManager::SetUpSavedState() {
  // The kFirst mark makes this run once per saved game; later starts keep the level and avatar
  // they find.
  if (PlayerPrefs::GetInt(SavedKeys::kFirst, 0) != 0) return;
  PlayerPrefs::SetInt(SavedKeys::kLevCount, 1);
  PlayerPrefs::SetInt(SavedKeys::kFirst, 1);
  // Avatars are numbered from 1, as in BuildAvatarGrid, so the range is shifted up by one from the
  // list's indices.
  Modules::indexAvatar = Random::Range(1, static_cast<int>(listAvatarChoose.size()) + 1);
  PlayerPrefs::SetInt(SavedKeys::kIndexAvatar, Modules::indexAvatar);
  PlayerPrefs::Save();
}

void GameManager::ShowLevel() {
  if (Required(*this, LevelText.get(), "LevelText"))
    LevelText->SetText("LEVEL " + std::to_string(PlayerPrefs::GetInt(SavedKeys::kLevCount, 0)));
}

// Both lists go through here, so an index is meant for the list in season at the time of the call;
// ShowBackground checks it against that list again.
const std::vector<SpritePtr>& GameManager::BackgroundList() const {
  return Modules::CheckChristmas() ? listBackgroundChristmas : listBackground;
}

void GameManager::ShowBackground(int index) {
  const std::vector<SpritePtr>& list = BackgroundList();
  // The range check also covers an empty list, for which no index is valid: the picture already on
  // screen then stays.
  if (Required(*this, background.get(), "background") && index >= 0 &&
      index < static_cast<int>(list.size()))
    background->SetSprite(list[index]);
}

// Hands the scene's wiring to code that knows only Modules. The reward operations, for example,
// take boxFailed, barXSpeed and interPopupBox from there. It runs once, in Awake, so a field of
// the manager assigned later has to be published again to be seen.
void GameManager::Publish() {
  Modules::listFriuts = listFriuts;
  Modules::listBooms = listBooms;
  Modules::listIndexFruits = listIndexFruits;
  Modules::listIndexBooms = listIndexBooms;
  Modules::listLevelCocktail = listLevelCocktail;
  Modules::listLevelBadge = listLevelBadge;
  Modules::barCocktail = barCocktail;
  Modules::boxCocktail = boxCocktail;
  Modules::barXSpeed = barXSpeed;
  Modules::boxFailed = boxFailed;
  Modules::myBadge = myBadge;
  Modules::interPopupBox = interPopupBox;
  Modules::playWow = playWow;
  Modules::effectExlosion = effectExlosion;
}

void GameManager::BuildAvatarGrid() {
  GameObject* entry = Required(*this, avatarEntry.get(), "avatarEntry (the grid's template)");
  if (!Required(*this, containAvatar.get(), "containAvatar (the avatar grid)") || !entry) return;
  // Entry numbers start at 1 while the list starts at 0: entry 1 shows listAvatarChoose[0], and
  // with 12 avatars the last entry, 12, shows index 11.
  for (int n = 1; n <= static_cast<int>(listAvatarChoose.size()); ++n) {
    GameObject* copy = world()->Instantiate(*entry, containAvatar.get());
    if (auto* picture = copy->GetComponent<Image>()) picture->SetSprite(listAvatarChoose[n - 1]);
    RankingSeam::NumberAvatarEntry(*copy, n);
  }
  // Hidden after the loop, so the copies are made while the template is still as wired and only
  // the template drops out of the grid.
  entry->SetActive(false);
}

void GameManager::SetUpAttribution() {
  IAttributionService* attribution = Attribution();
  if (!attribution) return;
  const EngineServices& services = EngineServices::Current();
  const std::string devKey = services.Setting("attributionDevKey", "");
  // The developer key and app id are handed over before Init, which starts the service with them
  // in place.
  attribution->SetDeveloperKey(devKey);
  attribution->SetAppId(kAppId);
  attribution->Init(devKey, services.Setting("attributionCallbackObject", ""));
}

void GameManager::SubscribePush() {
  IPushService* push = Push();
  // A token handler id that is not 0 means the handlers are already attached; a second call would
  // otherwise make each message arrive twice.
  if (!push || tokenHandler_) return;
  tokenHandler_ =
      push->OnTokenReceived.Attach([this](const std::string& sender, const std::string& token) {
        OnTokenReceived(sender, token);
      });
  messageHandler_ =
      push->OnMessageReceived.Attach([this](const std::string& sender, const PushMessage& message) {
        OnMessageReceived(sender, message);
      });
}

void GameManager::SmoothLevelBar() {
  if (!Required(*this, LevelSlider.get(), "LevelSlider")) return;
  // Eases by a share of the remaining gap. At 1/60 s a frame t is about 0.167, so a bar at 0.4
  // with its target at 0.7 moves to about 0.45. The upper limit keeps a frame longer than 0.1 s
  // from carrying the bar past its target.
  const float t = std::clamp(Time::smoothDeltaTime() * kBarFollowRate, 0.0f, 1.0f);
  const float shown = LevelSlider->value;
  LevelSlider->SetValue(shown + (SliderValue - shown) * t);
}

// One press acts on one layer. The cases are tried in a fixed order, quit box first, so a box
// lying under another stays open until the next press.
void GameManager::HandleBackKey() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  if (IsActive(QuitGame)) {
    QuitGame->SetActive(false);
  } else if (IsActive(ExitMen)) {
    // Closing the exit box means staying in the level, so its timer runs on with the time it
    // had, as the box's stay button does; a level must never lose its time limit.
    ExitMen->SetActive(false);
    if (TimerController* timer = Timer(*this)) timer->CallStart(0);
  } else if (IsActive(boxShowVideo)) {
    // The coin video offer: over the title, or over the failed box that sent the player here.
    boxShowVideo->SetActive(false);
  } else if (IsActive(boxFailed)) {
    // Giving up is more than hiding the box, so the key presses the box's own button and whatever
    // that button is wired to do happens as with a tap. The UI system does the click when there is
    // one; otherwise the button is clicked directly.
    auto* box = RequiredOn<FailedBox>(*this, boxFailed, "a FailedBox on boxFailed");
    Button* button =
        box ? Required(*this, box->giveUpButton.get(), "boxFailed's giveUpButton") : nullptr;
    if (!button) return;
    if (UiSystem* ui = UiSystem::Current())
      ui->ClickButton(*button);
    else
      button->Click();
  } else if (std::optional<ThrowerView> knife = ThrowerSeam::Find()) {
    // A screen of its own that is up over the play area (a settings or social panel, the level
    // complete box) takes the back key itself: the exit or quit box never opens behind it.
    UiSystem* ui = UiSystem::Current();
    // Tests for a screen at the knife's position, which stands for the play area here.
    if (ui && ui->CatchesAt(knife->position)) return;
    // Playable 1 leads to the exit box and 0 to the quit box, the latter only while the knife shop
    // is closed. With other values the key does nothing.
    if (knife->playable == 1 || (knife->playable == 0 && !IsActive(knifeShop))) ButHomeClick();
  }
}

void GameManager::ScoreSet() {
  if (Required(*this, Score.get(), "Score")) Score->SetText(std::to_string(ScoreCount));
}

// Called for a cut with the number of fruits it counts for. It either completes the level or
// raises the target; the slider itself is moved in SmoothLevelBar.
void GameManager::SliderSet(int xFruits) {
  if (!Required(*this, LevelSlider.get(), "LevelSlider")) return;
  // Tests the bar as shown, not SliderValue, so the level does not end before the player sees it
  // full. With the target at 1 and the bar still at 0.9, a cut only raises the target further; the
  // first cut that finds the bar at 1 completes the level and adds nothing.
  if (LevelSlider->value >= 1) {
    CompleteLevel();
    return;
  }
  // The level counter reads at least 1 once the game has started; the floor keeps a missing
  // counter from dividing by zero.
  const int level = std::max(1, PlayerPrefs::GetInt(SavedKeys::kLevCount, 0));
  // One fruit at normal speed adds 0.1 on level 1, 0.025 on level 4 and about 0.0143 from level 7
  // on, roughly 10, 40 and 70 fruits for a full bar. With the boost at 3, a fruit on level 4 adds
  // 0.075. The sum is not capped and may pass 1.
  SliderValue += kFirstLevelCutStep / static_cast<float>(std::min(level, kSlowestBarLevel)) *
                 static_cast<float>(Modules::xSpeed) * static_cast<float>(xFruits);
}

void GameManager::CompleteLevel() {
  if (Animator* effect = Required(*this, levelEffect.get(), "levelEffect (the level bar's glow)"))
    effect->Play("EffectPlay", 0, 0);
  // Stopped so that the time limit does not run on behind the level complete box.
  if (TimerController* timer = Timer(*this)) timer->StopProcess();
  if (Required(*this, LevComp.get(), "LevComp")) LevComp->SetActive(true);
  AppEventSeam::Log(AppEvent::GameEnd);
  AppEventSeam::Log(AppEvent::GameEndLevels);
}

// The argument is a share from 0 to 1, not a number out of 100: 0.2 takes a target of 0.5 down to
// 0.4, and 1 empties it. The shown bar follows over the next frames.
void GameManager::SliderReduct(float percent) {
  SliderValue = (1 - percent) * SliderValue;
}

// Resets the target for a level; the shown bar glides back to 0 through SmoothLevelBar. The level
// label is read from the saved counter, so a new level number must be stored before this call.
void GameManager::SliderLoad() {
  SliderValue = 0;
  ShowLevel();
}

void GameManager::RandomBackground() {
  const std::vector<SpritePtr>& list = BackgroundList();
  // Fewer than two pictures cannot give a different one: keep the one shown.
  if (list.size() < 2) return;
  // Draws again until the picture differs from the current one. The size check above guarantees
  // that a different index exists, so the loop can end; with two pictures it simply swaps them.
  int index = indexBGNow;
  while (index == indexBGNow) index = Random::Range(0, static_cast<int>(list.size()));
  indexBGNow = index;
  ShowBackground(indexBGNow);
}

// Serves the home button and the back key alike. During play it opens the exit box and stops the
// level timer, which HandleBackKey starts again when it closes that box. Outside play it offers to
// quit and leaves the timer alone.
void GameManager::ButHomeClick() {
  std::optional<ThrowerView> knife = ThrowerSeam::Find();
  if (!knife) {
    LogMissing(*this, "a knife thrower in the scene");
    return;
  }
  if (knife->playable == 1) {
    if (Required(*this, ExitMen.get(), "ExitMen")) ExitMen->SetActive(true);
    if (TimerController* timer = Timer(*this)) timer->StopProcess();
  } else if (Required(*this, QuitGame.get(), "QuitGame")) {
    QuitGame->SetActive(true);
  }
}

void GameManager::ButPolicyClick() {
  Device::OpenURL(EngineServices::Current().Setting("privacyPolicyUrl", ""));
}

void GameManager::GenericTracker(std::string eventName) {
  // The event carries a single parameter whose key and value are both the event's name. Without
  // the attribution service the event is dropped.
  if (IAttributionService* attribution = Attribution())
    attribution->SendEvent(eventName, {{eventName, eventName}});
}

void GameManager::OnTokenReceived(const std::string& /*sender*/, const std::string& /*token*/) {
  // The log records that a token came, not the token itself.
  Log("Received a push registration token");
}

void GameManager::OnMessageReceived(const std::string& /*sender*/, const PushMessage& e) {
  // A message without a sender is logged and goes no further, so the line below has a name to
  // show.
  if (e.from.empty()) {
    Log("Received a push message without a sender; ignored");
    return;
  }
  Log("Received a new message from: " + e.from);
}

}  // namespace pp
