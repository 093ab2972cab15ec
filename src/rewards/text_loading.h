#pragma once
// The label of the loading box: each time the box opens it reads "Loading" with one, two, then
// three full stops, one more each second, and the box closes itself 2 s after it opened.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Text;

class TextLoading : public Component {
  PP_COMPONENT(TextLoading)
 public:
  Ref<GameObject> containBox;  // the loading box

  void OnEnable() override;
  void UpdateText();
  void ShowAd();

 private:
  void ShowCount();

  Ref<Text> myText;
  int count = 0;  // 0..2: full stops shown, less one
};

}  // namespace pp
