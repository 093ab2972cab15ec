#pragma once
// The failed box's answer to a coin revive the balance cannot pay: its message says how many
// coins are missing ("YOU NEED 7 MORE") and a button offers a way to them, the coin video when
// one is ready, else the coin panel. Once the balance covers the price (a video paid, say) the
// message and the button go back to how the box shows them.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Text;

class ReviveShortfall : public Component {
  PP_COMPONENT(ReviveShortfall)
 public:
  Ref<Text> message;          // the box's message
  Ref<GameObject> getCoins;   // the button that leads to coins, shown only while short
  Ref<GameObject> coinPanel;  // the box offering coins for a video

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // A coin revive at `price` was refused: show what is missing.
  void Refused(int price);
  // The button: the coin video when one is ready, else the coin panel.
  void GetCoins();

 private:
  void ShowMissing(int missing);
  void Restore();

  std::string designText_;  // the message as the box shows it
  int price_ = 0;           // the refused price; 0 while the box is not short
  int shownMissing_ = 0;
};

}  // namespace pp
