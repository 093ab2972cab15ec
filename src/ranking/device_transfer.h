#pragma once
// The profile's box for moving the player's entry between devices. "Move to another device"
// asks the score server for a one-time code and shows it with its expiry; "I have a code" takes
// a code typed on the new device and claims the old entry, whose name and level the board then
// shows. While a request runs the box says so; a failure says what happened and offers a way
// on: RETRY for the code request, the field and CLAIM again for a claim, and BACK always. The box
// is up over the profile and takes the back key.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "ranking/transfer_requests.h"

namespace pp {

class InputField;
class LeadBoard;
class Text;
class World;

class DeviceTransfer : public Component {
  PP_COMPONENT(DeviceTransfer)
 public:
  Ref<Text> title;
  Ref<Text> message;
  Ref<Text> codeText;         // the code asked for, shown large
  Ref<InputField> codeInput;  // the code typed on the new device
  Ref<GameObject> butClaim;   // sends the typed code
  Ref<GameObject> butRetry;   // sends the failed request again
  Ref<LeadBoard> board;       // refreshed once an entry has been claimed

  // The texts, set by the scene; {code}, {expiry}, {name} and {level} are filled in.
  std::string titleMove = "MOVE TO ANOTHER DEVICE";
  std::string titleClaim = "I HAVE A CODE";
  std::string textAsking = "Asking the server for a code...";
  std::string textCode = "Valid once, until {expiry}.";
  std::string textEnter = "Type the code your old device shows.";
  std::string textClaiming = "Claiming your entry...";
  std::string textClaimed = "Welcome back, {name}! Level {level} is on this device now.";
  std::string textClaimedUnread =
      "Your entry is on this device now. It shows once the ranking "
      "can be reached.";
  std::string textShort = "A code has 10 letters and digits.";
  std::string textNoToken = "This device has no key for the ranking, so it cannot move an entry.";
  std::string textUnreachable = "Cannot reach the ranking. Check your connection.";
  std::string textMoveRefused = "This entry cannot be moved from this device.";
  std::string textWrongCode = "That code is wrong, used or expired.";
  std::string textTooMany = "Too many tries. Wait a moment, then try again.";
  std::string textBusy = "The ranking is busy. Try again in a moment.";
  std::string textUnexpected = "The ranking gave an answer this game does not know.";

  static bool AnyUp(const World& world);

  // The typed code keeps to the code's letters; the back key closes the box.
  void Update() override;

  // Opens the box and asks for a code.
  void ButtonMoveClick();
  // Opens the box with the code field.
  void ButtonHaveCodeClick();
  // Claims the typed code.
  void ButtonClaimClick();
  // Asks again for a code after a failure (a failed claim goes on from its field and CLAIM).
  void ButtonRetryClick();
  // Closes the box; a request still running ends unanswered.
  void ButtonBackClick();

 private:
  enum class Mode { kMove, kClaim };
  void Open(Mode mode);
  void AskCode();
  void Claim(const std::string& code);
  void Show(const std::string& text, bool field, bool claim, bool retry);
  void ShowFailure(TransferFailure failure);
  void ShowCode(const TransferCode& code);
  void ShowClaimed(const ClaimOutcome& outcome);

  Mode mode_ = Mode::kMove;
};

}  // namespace pp
