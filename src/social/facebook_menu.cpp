/*
 * Polls the login data in Modules on each update and brings the menu into line with it. A
 * non-empty myFBId counts as logged in. Name and picture are compared with what is shown, so they
 * can arrive later than the id and still appear.
 */
#include "social/facebook_menu.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/modules.h"

namespace pp {

namespace {

// Calls SetActive only on a real change, so it can run every frame; an unset object is skipped.
void Show(const Ref<GameObject>& object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}

}  // namespace

PP_DEFINE_COMPONENT(FacebookMenu)

void FacebookMenu::Describe(ClassBuilder<FacebookMenu>& c) {
  c.Field("loginButton", &FacebookMenu::loginButton);
  c.Field("profile", &FacebookMenu::profile);
  c.Field("profileName", &FacebookMenu::profileName);
  c.Field("profilePicture", &FacebookMenu::profilePicture);
  c.Field("screenshotButton", &FacebookMenu::screenshotButton);
}

void FacebookMenu::Start() {
  // Reported once here, because Show passes over unset objects silently.
  for (const auto& [object, field] :
       {std::pair{&loginButton, "loginButton"}, std::pair{&profile, "profile"},
        std::pair{&screenshotButton, "screenshotButton"}}) {
    if (!*object) Log(std::string("FacebookMenu: no ") + field + " set");
  }
  // Applies the login state at once, without waiting for the first regular update.
  Update();
}

void FacebookMenu::Update() {
  const bool loggedIn = !Modules::myFBId.empty();
  Show(loginButton, !loggedIn);
  Show(profile, loggedIn);
  Show(screenshotButton, loggedIn);
  if (!loggedIn) return;
  if (profileName && profileName->text != Modules::myFBName)
    profileName->SetText(Modules::myFBName);
  if (profilePicture && Modules::myFBAvatar && profilePicture->sprite != Modules::myFBAvatar)
    profilePicture->SetSprite(Modules::myFBAvatar);
}

}  // namespace pp
