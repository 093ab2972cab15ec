/*
 * Prepares the failed box for each opening from the current revive count and coin price.
 */
#include "scene/failed_box.h"

#include <string>

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "state/modules.h"
#include "state/revive_price.h"

namespace pp {

PP_DEFINE_COMPONENT(FailedBox)

void FailedBox::Describe(ClassBuilder<FailedBox>& c) {
  c.Field("videoButton", &FailedBox::videoButton).Required();
  c.Field("coinButton", &FailedBox::coinButton).Required();
  c.Field("coinPrice", &FailedBox::coinPrice).Required();
  c.Field("giveUpButton", &FailedBox::giveUpButton).Required();
  c.Op("Open", &FailedBox::Open);
}

void FailedBox::Open() {
  // Set on each opening, since the button keeps the state of the last one. With 2 videos allowed,
  // it shows after 0 or 1 video revives and hides after 2.
  if (GameObject* video = Required(*this, videoButton.get(), "videoButton"))
    video->SetActive(Modules::countTimeAdAllow < Modules::timeWatchAdAllow);
  if (GameObject* coins = Required(*this, coinButton.get(), "coinButton")) coins->SetActive(true);
  if (Text* price = Required(*this, coinPrice.get(), "coinPrice"))
    price->SetText(std::to_string(CoinRevivePrice()) + " COINS?");
  // Comes last, so the box appears with its buttons and price already up to date.
  gameObject()->SetActive(true);
}

}  // namespace pp
