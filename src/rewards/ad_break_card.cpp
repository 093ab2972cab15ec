/*
 * Shows a card during a rewarded video break, advertising a knife next to the countdown. Update
 * polls the ads service each frame and compares its state with the card's own active flag, so the
 * service decides when the card opens and closes. The knife is chosen once per opening, while the
 * countdown parts follow every frame.
 */
#include "rewards/ad_break_card.h"

#include <cmath>

#include "platform/components/engine_services.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/services/services.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"
#include "throwing/knife_script.h"

namespace pp {

PP_DEFINE_COMPONENT(AdBreakCard)

void AdBreakCard::Describe(ClassBuilder<AdBreakCard>& c) {
  c.Field("card", &AdBreakCard::card);
  c.Field("picture", &AdBreakCard::picture);
  c.Field("caption", &AdBreakCard::caption);
  c.Field("countdown", &AdBreakCard::countdown);
  c.Field("countdownBar", &AdBreakCard::countdownBar);
  c.Field("skipHint", &AdBreakCard::skipHint);
  c.Field("closeButton", &AdBreakCard::closeButton);
  c.Op("Close", &AdBreakCard::Close);
}

IRewardedVideoAd* AdBreakCard::Video() {
  Services* outside = EngineServices::Current().outside;
  if (outside && outside->ads) return &outside->ads->RewardedVideo();
  LogMissing(*this, "the ads service");
  return nullptr;
}

void AdBreakCard::Update() {
  if (!card) {
    LogMissing(*this, "card");
    return;
  }
  IRewardedVideoAd* video = Video();
  const VideoBreak shown = video ? video->Break() : VideoBreak{};
  if (shown.showing != card->activeSelf()) {
    // The picture and caption are filled in before the card is activated, so it does not open with
    // those of the previous break.
    if (shown.showing) Present();
    card->SetActive(shown.showing);
    // No countdown value equals -1, so the first ShowState after a change always writes the text.
    shownSeconds_ = -1;
  }
  if (shown.showing) ShowState(shown.secondsLeft, shown.seconds);
}

// The first knife the player does not own yet, else the one in hand.
void AdBreakCard::Present() {
  KnifeScript* knife = KnifeScript::Thrower();
  if (!knife || knife->Knifes.empty()) {
    LogMissing(*this, "a knife thrower with its knife pictures");
    return;
  }
  int shown = -1;
  // Knife 0 counts as owned when nothing is saved, the others as not owned. With knives 0 and 1
  // owned and 2 not, the loop stops with shown = 2.
  for (int k = 0; k < static_cast<int>(knife->Knifes.size()) && shown < 0; ++k)
    if (PlayerPrefs::GetInt(SavedKeys::KnifeOwned(k), k == 0 ? 1 : 0) == 0) shown = k;
  const bool allOwned = shown < 0;
  if (allOwned) {
    const int selected = PlayerPrefs::GetInt(SavedKeys::kKnifeSel, 0);
    // The saved selection may lie outside the picture list, so it is checked before it is used as
    // an index and falls back to knife 0.
    shown = selected >= 0 && selected < static_cast<int>(knife->Knifes.size()) ? selected : 0;
  }
  if (picture) picture->SetSprite(knife->Knifes[shown]);
  if (caption) caption->SetText(allOwned ? "EVERY KNIFE IS YOURS!" : "NEXT KNIFE IN THE SHOP");
}

void AdBreakCard::ShowState(float secondsLeft, float seconds) {
  const bool counting = secondsLeft > 0;
  // Rounding up keeps the number at 1 or more while time is left: 4.2 seconds show as 5 and 0.3 as
  // 1.
  const int whole = static_cast<int>(std::ceil(secondsLeft));
  // The text is set only when the whole second changes, not every frame.
  if (countdown && whole != shownSeconds_)
    countdown->SetText(counting ? "REWARD IN " + std::to_string(whole) : "THANKS FOR WATCHING!");
  shownSeconds_ = whole;
  // With 3 of 5 seconds left the bar is filled to 0.6; a break of zero length gives 0 instead of a
  // division by zero.
  if (countdownBar) countdownBar->SetFillAmount(seconds > 0 ? secondsLeft / seconds : 0);
  if (skipHint) skipHint->SetActive(counting);
  if (closeButton) closeButton->SetActive(!counting);
}

void AdBreakCard::Close() {
  // The card is not hidden here; Update does that once the service reports that the break is no
  // longer showing.
  if (IRewardedVideoAd* video = Video()) video->CloseBreak();
}

}  // namespace pp
