/*
 * Credits coins that enter the trigger, redraws the label from the saved key and offers a knife
 * the new balance can buy. A pickup, or another payer through KnifeOfferDue, marks an offer as
 * due; Update holds the mark until the game is between levels, then clears it and runs the offer.
 * A payer must write the balance first, because cointest and the offer both read it back from the
 * key.
 */
#include "economy/coin_script.h"

#include <optional>
#include <string>

#include "economy/knife_offer.h"
#include "platform/components/animator.h"
#include "platform/components/collider_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scene/game_manager.h"
#include "scene/thrower_seam.h"
#include "state/saved_keys.h"

namespace pp {

namespace {
constexpr float kCoinSoundLifetime = 1;
}  // namespace

PP_DEFINE_COMPONENT(CoinScript)

void CoinScript::Describe(ClassBuilder<CoinScript>& c) {
  c.Field("CoinSound", &CoinScript::CoinSound);
  c.Field("containKnife", &CoinScript::containKnife);
  c.Field("countText", &CoinScript::countText);
  c.Field("boxBuyKnife", &CoinScript::boxBuyKnife);
  c.Field("offeredPicture", &CoinScript::offeredPicture);
  c.Field("offeredPrice", &CoinScript::offeredPrice);
  c.Field("checkBuyKnife", &CoinScript::checkBuyKnife);
  c.Op("cointest", &CoinScript::cointest);
}

CoinScript* CoinScript::Find() {
  World* world = World::current();
  return world ? world->FindObjectOfType<CoinScript>() : nullptr;
}

void CoinScript::Start() {
  cointest();
}

void CoinScript::cointest() {
  Text* label = Required(*this, countText.get(), "countText");
  if (!label) return;
  label->SetText(std::to_string(PlayerPrefs::GetInt(SavedKeys::kCoins, 0)));
}

void CoinScript::OnTriggerEnter2D(Collider2D& other) {
  GameObject& coin = *other.gameObject();
  if (!coin.CompareTag("Coin")) return;
  if (CoinSound) {
    GameObject* sound = world()->Instantiate(*CoinSound, transform()->position(), {0, 0, 0});
    world()->Destroy(sound, kCoinSoundLifetime);
  } else {
    LogMissing(*this, "CoinSound");
  }
  if (auto* animation = GetComponent<Animator>())
    animation->SetTrigger("CoinCollected");
  else
    LogMissing(*this, "Animator");
  world()->Destroy(&coin);
  const int balance = PlayerPrefs::GetInt(SavedKeys::kCoins, 0) + 1;
  PlayerPrefs::SetInt(SavedKeys::kCoins, balance);
  cointest();
  KnifeOfferDue();
}

void CoinScript::KnifeOfferDue() {
  if (!checkBuyKnife) return;
  // Running Update at once shows the offer in this same call when the game is already between
  // levels; otherwise the mark waits for a later frame.
  offerDue_ = true;
  Update();
}

void CoinScript::Update() {
  if (!offerDue_ || !BetweenLevels()) return;
  // Cleared before the offer runs, so a due mark gives one search of the shop, even when that
  // search finds nothing to offer.
  offerDue_ = false;
  OfferAffordableKnife(*this, PlayerPrefs::GetInt(SavedKeys::kCoins, 0), offered_);
}

// The level-complete box is up, or no level is in play and nothing covers the title.
bool CoinScript::BetweenLevels() const {
  GameManager* gm = world()->FindObjectOfType<GameManager>();
  if (gm && gm->LevComp && gm->LevComp->activeInHierarchy()) return true;
  std::optional<ThrowerView> knife = ThrowerSeam::Find();
  if (!knife || knife->playable != 0) return false;
  UiSystem* ui = UiSystem::Current();
  // Something on the UI that catches a touch at the knife's position means the title is covered.
  // With no UI system the answer is false as well, and the offer stays due.
  return ui && !ui->CatchesAt(knife->position);
}

}  // namespace pp
