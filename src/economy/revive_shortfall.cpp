/*
 * Shows how many coins a refused revive lacks and keeps that number current. price_ switches the
 * display: Refused sets it, Update compares it with the saved balance, and Restore puts it back to
 * 0 along with the original text and the hidden button. Awake has to capture the text before
 * Restore first writes it back.
 */
#include "economy/revive_shortfall.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "scene/reward_seam.h"
#include "state/modules.h"
#include "state/reward_kind.h"
#include "state/saved_keys.h"

namespace pp {

PP_DEFINE_COMPONENT(ReviveShortfall)

void ReviveShortfall::Describe(ClassBuilder<ReviveShortfall>& c) {
  c.Field("message", &ReviveShortfall::message);
  c.Field("getCoins", &ReviveShortfall::getCoins);
  c.Field("coinPanel", &ReviveShortfall::coinPanel);
  c.Op("Refused", &ReviveShortfall::Refused);
  c.Op("GetCoins", &ReviveShortfall::GetCoins);
}

void ReviveShortfall::Awake() {
  if (Required(*this, message.get(), "message")) designText_ = message->text;
}

void ReviveShortfall::OnEnable() {
  Restore();
}

void ReviveShortfall::Update() {
  if (price_ <= 0) return;
  const int missing = price_ - PlayerPrefs::GetInt(SavedKeys::kCoins, 0);
  // At a price of 20 and a balance of 13 the message says 7; a balance of 15 changes it to 5, and
  // 20 restores the box. The text is rewritten only when the number changes.
  if (missing <= 0)
    Restore();
  else if (missing != shownMissing_)
    ShowMissing(missing);
}

void ReviveShortfall::Refused(int price) {
  price_ = price;
  ShowMissing(price - PlayerPrefs::GetInt(SavedKeys::kCoins, 0));
  if (Required(*this, getCoins.get(), "getCoins")) getCoins->SetActive(true);
}

void ReviveShortfall::GetCoins() {
  if (RewardSeam::RewardVideoReady()) {
    // Set before the video starts, so the kind of reward is already in place when the video pays.
    Modules::typeReward = kRewardCoins;
    RewardSeam::ShowRewardVideo();
  } else if (Required(*this, coinPanel.get(), "coinPanel")) {
    coinPanel->SetActive(true);
  }
}

void ReviveShortfall::ShowMissing(int missing) {
  shownMissing_ = missing;
  if (message) message->SetText("YOU NEED " + std::to_string(missing) + " MORE");
}

void ReviveShortfall::Restore() {
  price_ = shownMissing_ = 0;
  if (message) message->SetText(designText_);
  if (getCoins) getCoins->SetActive(false);
}

}  // namespace pp
