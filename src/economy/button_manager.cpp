/*
 * Carries out what the game's buttons do: closing boxes, ending or replaying a level, reviving for
 * coins or a video, and choosing or buying knives. The operations are registered by name in
 * Describe and act on scene objects found at the time of the click. Balance, level count and knife
 * ownership live in PlayerPrefs, while the offered knife, the reward kind and the revive counters
 * pass through Modules. Coins and the knife choice are saved before the counter, the thrower and
 * the shop grid are refreshed, as those refresh calls are given no values.
 */
#include "economy/button_manager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "economy/coin_script.h"
#include "economy/knife_entry.h"
#include "economy/knife_sel.h"
#include "economy/revive_shortfall.h"
#include "mixer/cocktail_schedule.h"
#include "mixer/mixer_script.h"
#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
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
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ranking/mine_rank_controller.h"
#include "ranking/ranking_ops.h"
#include "scene/game_manager.h"
#include "scene/life_controller.h"
#include "scene/main_camera.h"
#include "scene/reward_seam.h"
#include "scene/timer_controller.h"
#include "state/app_event_seam.h"
#include "state/modules.h"
#include "state/revive_price.h"
#include "state/reward_kind.h"
#include "state/saved_keys.h"
#include "state/share_seam.h"
#include "targets/rotate_weapon.h"
#include "throwing/knife_script.h"

namespace pp {

namespace {

constexpr Vec3 kStillKnifeTilt{0, 0, 47};
constexpr const char* kDrink = "Drink";
constexpr const char* kBackButton = "BackBTN";
constexpr const char* kMenuBack = "KnifeMenuBack";
constexpr const char* kSelected = "SELECTED";  // the shop's message for the knife held now

int Coins() {
  return PlayerPrefs::GetInt(SavedKeys::kCoins, 0);
}

void SetCoins(int balance) {
  PlayerPrefs::SetInt(SavedKeys::kCoins, balance);
}

void RefreshCoinCounter(const Component& who) {
  if (CoinScript* counter = Required(who, CoinScript::Find(), "the scene's coin counter"))
    counter->cointest();
}

// Reports the saved level count, 0 when none is saved. Without an analytics service it does
// nothing, so callers need no check of their own.
void ProgressionComplete() {
  Services* outside = EngineServices::Current().outside;
  if (outside && outside->analytics)
    outside->analytics->ProgressionEvent(ProgressionStatus::Complete, "game",
                                         PlayerPrefs::GetInt(SavedKeys::kLevCount, 0));
}

void HideDrink() {
  if (GameObject* drink = World::current()->Find(kDrink)) drink->SetActive(false);
}

// A null holder or one without an AudioSource is silent, which lets callers pass optional objects
// straight in.
void PlayOn(GameObject* holder) {
  if (!holder) return;
  if (auto* sound = holder->GetComponent<AudioSource>()) sound->Play();
}

void SetCameraPlayable(int value) {
  if (Animator* camera = MainCameraAnimator()) camera->SetInteger("Playable", value);
}

void ShowKnife(KnifeScript& knife) {
  knife.SetPictureVisible(true);
}

// An empty reference and a holder without the component both give null, so callers test once.
template <class T>
T* Carried(const Ref<GameObject>& holder) {
  return holder ? holder->GetComponent<T>() : nullptr;
}

}  // namespace

PP_DEFINE_COMPONENT(ButtonManager)

void ButtonManager::Describe(ClassBuilder<ButtonManager>& c) {
  c.Field("isKnife", &ButtonManager::isKnife);
  c.Field("cost", &ButtonManager::cost);
  c.Field("KnifeSel", &ButtonManager::KnifeSel);
  c.Field("boxSound", &ButtonManager::boxSound);
  c.Field("box", &ButtonManager::box);
  c.Field("knifeMenAct", &ButtonManager::knifeMenAct);
  // Operation names are also used as text elsewhere: NovicePlayer's boxButtons lists
  // ButtonManager.NextLevel and others, so a rename here must be matched there.
  c.Op("CloseMe", &ButtonManager::CloseMe);
  c.Op("CloseObject", &ButtonManager::CloseObject);
  c.Op("Continue", &ButtonManager::Continue);
  c.Op("QuitGame", &ButtonManager::QuitGame);
  c.Op("ShareFacebook", &ButtonManager::ShareFacebook);
  c.Op("RateBut", &ButtonManager::RateBut);
  c.Op("NextLevel", &ButtonManager::NextLevel);
  c.Op("NoThanks", &ButtonManager::NoThanks);
  c.Op("WatchVideo", &ButtonManager::WatchVideo);
  c.Op("ContinueBuyCoin", &ButtonManager::ContinueBuyCoin);
  c.Op("WatchVideoGetCoin", &ButtonManager::WatchVideoGetCoin);
  c.Op("ExitYes", &ButtonManager::ExitYes);
  c.Op("ExitNo", &ButtonManager::ExitNo);
  c.Op("CheckBought", &ButtonManager::CheckBought);
  c.Op("KnifeSelect", &ButtonManager::KnifeSelect);
  c.Op("BuyKnife", &ButtonManager::BuyKnife);
  c.Op("KnifeCustomize", &ButtonManager::KnifeCustomize);
  c.Op("KnifeCustomizeBack", &ButtonManager::KnifeCustomizeBack);
}

void ButtonManager::PlayBoxSound() {
  if (AudioSource* sound = Required(*this, boxSound.get(), "boxSound")) sound->Play();
}

void ButtonManager::CloseBox() {
  if (GameObject* shown = Required(*this, box.get(), "box (the box to close)"))
    shown->SetActive(false);
}

void ButtonManager::OnEnable() {
  // Only shop entries have a price tag; the other buttons sharing this class stop here.
  if (!isKnife) return;
  GameObject* tag = knife_entry::PriceTag(*this, *gameObject());
  if (!tag) return;
  if (auto* price = tag->GetComponent<Text>()) price->SetText(std::to_string(cost));
  // Ownership is read again each time the entry is enabled, so a knife bought from the buy box
  // loses its price tag when the shop is next shown.
  if (CheckBought()) tag->SetActive(false);
}

void ButtonManager::Update() {
  if (!knifeMenAct) return;
  // The menu's own back button closes it through another instance: a closed menu no longer
  // counts as open here, so a later back key is not taken for the menu's.
  if (KnifeSel && !KnifeSel->activeInHierarchy()) {
    knifeMenAct = false;
    return;
  }
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // Cleared before the lookups, so one back key makes one attempt: if the button or its Animator
  // is missing, that is logged once and later keys are ignored.
  knifeMenAct = false;
  GameObject* back = world()->Find(kBackButton);
  if (!back) {
    LogMissing(*this, "an active object named BackBTN");
    return;
  }
  // The menu is taken to be the direct parent of the back button, the same relation
  // KnifeCustomizeBack relies on when that button is clicked.
  Transform* menu = back->transform().parent();
  if (auto* animation = menu ? menu->gameObject()->GetComponent<Animator>() : nullptr)
    animation->SetTrigger(kMenuBack);
  else
    LogMissing(*this, "an Animator on the parent of BackBTN");
  PlayOn(back);
}

// Generic buttons.

void ButtonManager::CloseMe() {
  // Closes the direct parent, not this object, so the button must sit immediately under its box.
  // One placed a level deeper would hide only the group around it.
  if (Transform* parent = transform()->parent())
    parent->gameObject()->SetActive(false);
  else
    LogMissing(*this, "a parent to close");
}

void ButtonManager::CloseObject(Ref<GameObject> parent) {
  if (parent)
    parent->SetActive(false);
  else
    LogMissing(*this, "the object to close");
}

void ButtonManager::Continue() {
  Log("continue");
  PlayBoxSound();
  CloseMe();
}

void ButtonManager::QuitGame() {
  Device::Quit();
}

void ButtonManager::ShareFacebook() {
  ShareSeam::ClickShareFB();
}

void ButtonManager::RateBut(const std::string& URL) {
  PlayBoxSound();
  CloseBox();
  // The rating panel is optional here: without a game manager or a panel the address is still
  // opened.
  if (GameManager* gm = world()->FindObjectOfType<GameManager>(); gm && gm->RateUsUI)
    gm->RateUsUI->SetActive(false);
  Device::OpenURL(URL);
}

// Level end and exit.

// The play scene's game manager and mixer, or false (logged) when the scene lacks them.
bool ButtonManager::PlayScene(GameManager*& gm, MixerScript*& mixer) const {
  // Both outputs are written even when the result is false, and either may then be null; callers
  // use them only after true.
  gm = world()->FindObjectOfType<GameManager>();
  mixer = world()->FindObjectOfType<MixerScript>();
  if (gm && mixer) return true;
  LogMissing(*this, "the scene's GameManager and MixerScript");
  return false;
}

// What every way out of a level leaves: no container, no level in play, the bar empty under the
// level label, full lives, and the timer full and standing still until the tap that starts the
// next level: waiting on the title, in the shop or on the board never loses a level.
void ButtonManager::ResetLevel(GameManager& gm, MixerScript& mixer) const {
  mixer.DesFruitCon();
  Modules::countReviveLevel = 0;
  // With Playable at 0 on both the thrower and the camera's Animator, the two agree that no level
  // is in play. A missing thrower is passed over without stopping the rest of the reset.
  if (KnifeScript* knife = KnifeScript::Thrower()) knife->Playable = 0;
  SetCameraPlayable(0);
  gm.SliderLoad();
  if (auto* lives = Carried<LifeController>(gm.lifeControl)) lives->ResetLife();
  if (auto* timer = Carried<TimerController>(gm.barTimer))
    timer->ResetTime();
  else
    LogMissing(*this, "a TimerController on GameManager.barTimer");
}

// Giving up or leaving: the same level again from the menu, with the score back at 0.
bool ButtonManager::ReplayLevel() const {
  GameManager* gm;
  MixerScript* mixer;
  // Fails before anything is changed. The saved level count is left alone, which is what makes
  // this a replay, whereas NextLevel raises the count and keeps the score.
  if (!PlayScene(gm, mixer)) return false;
  ResetLevel(*gm, *mixer);
  gm->ScoreCount = 0;
  gm->ScoreSet();
  return true;
}

// The drink, the sounds and the closing of the box come before the scene check, so the box goes
// away even if the game manager or mixer is missing. Only the level change itself depends on them.
void ButtonManager::NextLevel() {
  HideDrink();
  PlayBoxSound();
  if (GameObject* camera = MainCameraObject()) PlayOn(camera);
  CloseMe();
  GameManager* gm;
  MixerScript* mixer;
  if (!PlayScene(gm, mixer)) return;
  // Saved only once PlayScene has succeeded, so a scene lacking its parts cannot advance the
  // level. With nothing saved the first win stores 1.
  PlayerPrefs::SetInt(SavedKeys::kLevCount, PlayerPrefs::GetInt(SavedKeys::kLevCount, 0) + 1);
  ResetLevel(*gm, *mixer);
  if (auto* rank = Carried<MineRankController>(gm->mineRankBar))
    rank->CallReload(false);
  else
    LogMissing(*this, "a MineRankController on GameManager.mineRankBar");
  // Counts wins between background changes. With timeChangeBG at 3, two wins leave the counter at
  // 1 and 2; the third reaches 3, sets it back to 0 and picks a new background.
  if (++Modules::countTimeChangeBG >= Modules::timeChangeBG) {
    Modules::countTimeChangeBG = 0;
    gm->RandomBackground();
  }
  // ReplayLevel has no such line: coin revives stay counted when a level is given up and start
  // again from 0 after a win.
  Modules::countTimeRebornCoin = 0;
  CocktailSchedule::UpdateListCocktailNow();
  RankingOps::CheckNewBadge();
  CocktailSchedule::CheckShowNewFruits();
  RewardSeam::CheckShowXSpeed();
  RewardSeam::CheckShowInterAd();
}

// Back to the menu at the same level, from the failed box.
void ButtonManager::NoThanks() {
  ProgressionComplete();
  PlayBoxSound();
  CloseMe();
  if (GameObject* camera = MainCameraObject()) PlayOn(camera);
  HideDrink();
  // The box is already closed by now; a failed replay skips only the knife and the ad check.
  if (!ReplayLevel()) return;
  // ResetLevel does not touch the knife's picture, so it is made visible again here for the menu.
  if (KnifeScript* knife = KnifeScript::Thrower()) ShowKnife(*knife);
  RewardSeam::CheckShowInterAd();
}

// Back to the menu at the same level, leaving a level in play.
void ButtonManager::ExitYes() {
  ProgressionComplete();
  AppEventSeam::Log(AppEvent::GameEnd);
  PlayBoxSound();
  CloseBox();
  // The box closes and the exit is logged in either case, but no ad is asked for unless the level
  // was really reset.
  if (!ReplayLevel()) return;
  RewardSeam::CheckShowInterAd();
}

void ButtonManager::ExitNo() {
  PlayBoxSound();
  GameManager* gm = world()->FindObjectOfType<GameManager>();
  // Staying in the level resets nothing, neither score, lives nor container: the timer is started
  // again and the box closed. If the timer is missing the box still closes.
  if (auto* timer = gm ? Carried<TimerController>(gm->barTimer) : nullptr)
    timer->CallStart(0);
  else
    LogMissing(*this, "the level timer on GameManager.barTimer");
  CloseBox();
}

void ButtonManager::WatchVideo() {
  PlayBoxSound();
  // ShowRewardVideo takes no argument, so the kind of reward must be in Modules before the call.
  // The box stays open here.
  Modules::typeReward = kRewardRevive;
  RewardSeam::ShowRewardVideo();
}

void ButtonManager::WatchVideoGetCoin() {
  Modules::typeReward = kRewardCoins;
  RewardSeam::ShowRewardVideo();
}

void ButtonManager::ContinueBuyCoin(Ref<GameObject> audioCoin) {
  // Price and balance are read once, so the check, the charge and the refusal all use the same
  // figures.
  const int price = CoinRevivePrice();
  const int balance = Coins();
  // A balance equal to the price is enough: 50 coins at a price of 50 leave 0, while 49 are
  // refused. A refusal takes nothing and does not count as a revive.
  if (balance < price) {
    auto* shortfall =
        Modules::boxFailed ? Modules::boxFailed->GetComponent<ReviveShortfall>() : nullptr;
    if (Required(*this, shortfall, "a ReviveShortfall on the failed box"))
      shortfall->Refused(price);
    return;
  }
  PlayOn(audioCoin.get());
  // The charge is saved before the counter is refreshed and the player revived; the revive is
  // counted last, on this paid path alone.
  SetCoins(balance - price);
  RefreshCoinCounter(*this);
  RewardSeam::RebornMe();
  ++Modules::countTimeRebornCoin;
}

// Knife shop.

bool ButtonManager::CheckBought() const {
  // An entry that yields no knife number counts as not bought, and so does a knife with no saved
  // key.
  std::optional<int> knife = knife_entry::Index(*this, *gameObject());
  return knife && PlayerPrefs::GetInt(SavedKeys::KnifeOwned(*knife), 0) != 0;
}

// Makes the preview spin or stand still like the icon chosen. Only whether the icon's speed is
// non-zero is carried over: an added RotateWeapon keeps its own default settings, and one already
// there is reused, never doubled.
void ButtonManager::UpdateRotateKnife(GameObject* objectElement, GameObject* objectShow) {
  if (!objectElement || !objectShow) return;
  auto* spin = objectShow->GetComponent<RotateWeapon>();
  if (const auto* shown = objectElement->GetComponent<RotateWeapon>();
      shown && shown->speedRotate != 0) {
    if (!spin) objectShow->AddComponent<RotateWeapon>();
    return;
  }
  if (spin) objectShow->world().Destroy(spin);
  // Set even when there was no spinner to remove, so each still knife is shown at the same tilt
  // whatever was previewed before it.
  objectShow->transform().localEulerAngles = kStillKnifeTilt;
}

// One click has three outcomes: an owned knife is selected, one that costs too much gets a
// message, and any other is bought and selected at once. The preview changes first in all three,
// so a knife can be looked at without being owned.
void ButtonManager::KnifeSelect() {
  GameObject& entry = *gameObject();
  std::optional<int> knife = knife_entry::Index(*this, entry);
  GameObject* icon = knife_entry::Icon(*this, entry);
  if (!knife || !icon) return;
  if (Image* preview = knife_entry::Preview(*this, entry)) {
    if (auto* picture = icon->GetComponent<Image>()) preview->SetSprite(picture->sprite);
    UpdateRotateKnife(icon, preview->gameObject());
  }
  if (knife_entry::Owned(*knife)) {
    // Saved ahead of RefreshGrid and KnifeSpriteChange, neither of which is told the new number;
    // calling them earlier would leave them with the former choice.
    PlayerPrefs::SetInt(SavedKeys::kKnifeSel, *knife);
    PlayOn(&entry);
    RefreshGrid();
    if (KnifeScript* thrower = KnifeScript::Thrower()) thrower->KnifeSpriteChange();
    if (Text* message = knife_entry::Message(*this, entry)) message->SetText(kSelected);
    return;
  }
  // At a cost of 100, a balance of 99 shows YOU NEED 100 and changes no saved value; a balance of
  // 100 buys the knife and leaves 0.
  if (Coins() < cost) {
    PlayOn(icon);
    if (Text* message = knife_entry::Message(*this, entry))
      message->SetText("YOU NEED " + std::to_string(cost));
    return;
  }
  if (GameObject* grid = knife_entry::Grid(*this, entry)) PlayOn(grid);
  SetCoins(Coins() - cost);
  RefreshCoinCounter(*this);
  // The flying price is decoration: if the effect, its label or its Animator is missing, the coins
  // are still taken and the knife still becomes owned below.
  if (GameObject* effect = knife_entry::DeductionEffect(*this, entry)) {
    effect->SetActive(true);
    if (Text* label = knife_entry::DeductionLabel(*this, entry))
      label->SetText(std::string("-").append(std::to_string(cost)));
    effect->transform().SetPosition(entry.transform().position());
    if (auto* animation = effect->GetComponent<Animator>()) animation->Play("ReductCoinPlay", 0, 0);
  }
  BuyThisKnife(*knife);
  if (Text* message = knife_entry::Message(*this, entry)) message->SetText(kSelected);
  // OnEnable hides the tag only when the entry is next enabled, so the entry on screen has to hide
  // it now.
  if (GameObject* tag = knife_entry::PriceTag(*this, entry)) tag->SetActive(false);
  if (KnifeScript* thrower = KnifeScript::Thrower()) thrower->KnifeSpriteChange();
  RefreshGrid();
  GameManager* gm = world()->FindObjectOfType<GameManager>();
  if (gm && gm->audioNewWeapon) PlayOn(gm->audioNewWeapon.get());
}

// Ownership and selection are saved together, so a bought knife is always the one held next.
// Taking the coins is left to the caller, which must have checked the balance.
void ButtonManager::BuyThisKnife(int knife) {
  PlayerPrefs::SetInt(SavedKeys::KnifeOwned(knife), 1);
  PlayerPrefs::SetInt(SavedKeys::kKnifeSel, knife);
}

void ButtonManager::RefreshGrid() const {
  GameObject* grid = knife_entry::Grid(*this, *gameObject());
  if (!grid) return;
  // Every entry is checked, not just this one, because a new choice also changes the entry held
  // before. The pp:: is needed because the member KnifeSel hides the class of that name.
  for (Transform* entry : grid->transform().children())
    if (auto* sel = entry->gameObject()->GetComponent<pp::KnifeSel>()) sel->Check();
}

// The buy box's button. The balance may have changed since the hint offered the knife (the box
// is modal, but the driver and the saved keys can change it), so the offer is checked before
// anything is taken: a knife number not yet owned, and a balance that covers its price. A
// refused offer closes the box with nothing taken; the coin counter shows the balance as it is.
void ButtonManager::BuyKnife() {
  PlayBoxSound();
  CloseMe();
  const std::optional<int> offered = OfferedKnife();
  // A negative cost is taken as 0; otherwise the subtraction below would add coins, as 50 minus
  // -10 gives 60.
  const int price = std::max(0, Modules::knifeCost);
  const int balance = Coins();
  if (!offered) {
    Log("BuyKnife: the offered knife '" + Modules::knifeName + "' is not a knife number");
    return;
  }
  if (knife_entry::Owned(*offered)) {
    Log("BuyKnife: knife " + Modules::knifeName + " is owned already; nothing is taken");
    return;
  }
  if (balance < price) {
    Log("BuyKnife: the balance " + std::to_string(balance) + " does not cover knife " +
        Modules::knifeName + " at " + std::to_string(price) + "; nothing is taken");
    return;
  }
  SetCoins(balance - price);
  BuyThisKnife(*offered);
  // Runs after the purchase is saved, so a missing grid or message costs only the text and never
  // the knife.
  ShowBoughtInShop();
  RefreshCoinCounter(*this);
  if (KnifeScript* thrower = KnifeScript::Thrower()) thrower->KnifeSpriteChange();
}

// The knife number `Modules::knifeName` holds, if it holds one.
std::optional<int> ButtonManager::OfferedKnife() {
  // The whole text must be a number of 0 or more that fits an int. 12 is accepted; an empty name
  // and 12a fail the parse or leave a rest, and -3 parses but is turned down by the sign check.
  const std::string& name = Modules::knifeName;
  int knife = 0;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), knife);
  if (error != std::errc() || end != name.data() + name.size() || knife < 0) return std::nullopt;
  return knife;
}

// The shop's message names the knife bought from the buy box the next time the shop opens, never
// a price asked before.
void ButtonManager::ShowBoughtInShop() const {
  CoinScript* counter = CoinScript::Find();
  if (!counter || !counter->containKnife) {
    LogMissing(*this, "the coin counter's containKnife (the shop's grid)");
    return;
  }
  // Entries are matched by object name, so the offered name must be spelled exactly like the
  // entry's. No match leaves the message as it was, without a log line.
  for (Transform* entry : counter->containKnife->transform().children())
    if (entry->gameObject()->name == Modules::knifeName) {
      if (Text* message = knife_entry::Message(*this, *entry->gameObject()))
        message->SetText(kSelected);
      return;
    }
}

void ButtonManager::KnifeCustomize() {
  PlayOn(gameObject());
  // Arms the back key in this instance's Update. The flag is set even if KnifeSel is unset, and
  // then the next back key clears it.
  knifeMenAct = true;
  if (KnifeSel)
    KnifeSel->SetActive(true);
  else
    LogMissing(*this, "KnifeSel (the knife menu)");
}

void ButtonManager::KnifeCustomizeBack() {
  PlayOn(gameObject());
  // Clears the flag of this instance alone; the one that opened the menu drops its own in Update
  // once the menu is inactive. Nothing is deactivated here, only the closing trigger is set.
  knifeMenAct = false;
  Transform* menu = transform()->parent();
  if (auto* animation = menu ? menu->gameObject()->GetComponent<Animator>() : nullptr)
    animation->SetTrigger(kMenuBack);
  else
    LogMissing(*this, "an Animator on the parent (the knife menu)");
}

}  // namespace pp
