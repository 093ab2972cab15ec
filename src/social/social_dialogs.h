#pragma once
// The social network's dialogs in the game's own UI, for a network without screens of its own:
// the first-name prompt of a login, the confirmation of what a share or an invitation would
// send, and short notices. One question is up at a time; later ones wait their turn. While it
// exists it is the network's dialog host.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/services/social_service.h"

namespace pp {

class InputField;
class Text;

class SocialDialogs : public Component, public ISocialDialogs {
  PP_COMPONENT(SocialDialogs)
 public:
  Ref<GameObject> loginBox;
  Ref<InputField> nameField;
  Ref<GameObject> confirmBox;
  Ref<Text> confirmTitle;
  Ref<Text> confirmBody;
  Ref<Text> confirmAction;  // the label of the button that goes ahead
  Ref<GameObject> noticeBox;
  Ref<Text> noticeText;
  float noticeTime = 3;  // seconds a notice stays up

  SocialDialogs() = default;
  SocialDialogs(const SocialDialogs&) = default;
  // Detaches from the network; every waiting question is cancelled.
  ~SocialDialogs() override;

  void Awake() override;
  void Update() override;

  void AskFirstName(std::function<void(std::optional<std::string>)> done) override;
  void Confirm(const SocialConfirmation& what, std::function<void(bool)> done) override;
  void Notify(const std::string& text) override;

  // Bound to the dialogs' buttons.
  void SubmitName();
  void CancelName();
  void ConfirmYes();
  void ConfirmNo();
  void HideNotice();

 private:
  struct Question {
    std::function<void(std::optional<std::string>)> name;  // set for the first-name prompt
    SocialConfirmation confirmation;
    std::function<void(bool)> confirm;
  };
  void Ask(Question question);
  void ShowFirst();
  // Takes the question that is up off the queue and shows the next.
  Question Answered();
  bool Wired(const Ref<GameObject>& box, const char* field);

  Fresh<std::deque<Question>> questions_;
  Fresh<bool> attached_;
};

}  // namespace pp
