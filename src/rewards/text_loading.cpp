#include "rewards/text_loading.h"

#include <string>

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/ui/text.h"

namespace pp {

PP_DEFINE_COMPONENT(TextLoading)

void TextLoading::Describe(ClassBuilder<TextLoading>& c) {
  c.Field("containBox", &TextLoading::containBox);
  c.Field("myText", &TextLoading::myText);
  c.Field("count", &TextLoading::count);
  c.Op("UpdateText", &TextLoading::UpdateText);
  c.Op("ShowAd", &TextLoading::ShowAd);
}

// The label is reset here, not left as the last opening ended it, so each opening counts up.
void TextLoading::OnEnable() {
  count = 0;
  if (!myText) myText = GetComponent<Text>();
  ShowCount();
  CancelInvoke("UpdateText");
  CancelInvoke("ShowAd");
  InvokeRepeating("UpdateText", 1, 1);
  Invoke("ShowAd", 2);
}

void TextLoading::UpdateText() {
  if (++count == 3) count = 0;
  ShowCount();
}

void TextLoading::ShowCount() {
  if (myText)
    myText->SetText("Loading" + std::string(count + 1, '.'));
  else
    LogMissing(*this, "a Text on its object");
}

// The box is closed: the dots stop until it opens again.
void TextLoading::ShowAd() {
  CancelInvoke("UpdateText");
  if (containBox)
    containBox->SetActive(false);
  else
    LogMissing(*this, "containBox");
}

}  // namespace pp
