#pragma once
// The menu's social row follows the login: the login button while logged out; the player's
// first name and picture, and the screenshot button (an upload needs a login), once logged in.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class Text;

class FacebookMenu : public Component {
  PP_COMPONENT(FacebookMenu)
 public:
  Ref<GameObject> loginButton;       // shown while logged out
  Ref<GameObject> profile;           // shown once logged in
  Ref<Text> profileName;             // the first name
  Ref<Image> profilePicture;         // the picture, once it has arrived
  Ref<GameObject> screenshotButton;  // shown once logged in

  void Start() override;
  void Update() override;
};

}  // namespace pp
