/*
 * Holds back a caller's step until the player has dealt with the name question. AskFirst decides
 * from two saved keys, stores the step and activates the prompt; OK, SKIP and the back key all end
 * in Answer, which runs it. When AskFirst returns false the step is dropped unrun, and the caller
 * must carry on itself.
 */
#include "ranking/name_prompt.h"

#include <string>
#include <utility>

#include "platform/core/class_builder.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/input_field.h"
#include "ranking/profile_name.h"
#include "state/saved_keys.h"

namespace pp {

PP_DEFINE_COMPONENT(NamePrompt)

void NamePrompt::Describe(ClassBuilder<NamePrompt>& c) {
  c.Field("nameInput", &NamePrompt::nameInput);
  c.Op("ButtonOkClick", &NamePrompt::ButtonOkClick);
  c.Op("ButtonSkipClick", &NamePrompt::ButtonSkipClick);
}

bool NamePrompt::AskFirst(World& world, std::function<void()> then) {
  // Checked before the name, since a player who skipped still has the default one.
  if (PlayerPrefs::GetInt(SavedKeys::kNameAsked, 0) == 1) return false;
  const std::string name = PlayerPrefs::GetString(SavedKeys::kYourName, SavedKeys::kDefaultName);
  if (name != SavedKeys::kDefaultName) return false;
  // The search includes inactive objects, because Answer leaves the prompt inactive.
  NamePrompt* prompt = world.FindObjectOfType<NamePrompt>(true);
  if (!prompt) {
    static bool said = false;
    if (!said) Log("name prompt: no NamePrompt in the scene; the default name is posted");
    said = true;
    return false;
  }
  prompt->then_ = std::move(then);
  prompt->gameObject()->SetActive(true);
  if (InputField* field = prompt->nameInput.get()) {
    field->SetText("");
    field->isFocused = true;
    EventSystem::SetSelectedGameObject(field->gameObject());
  }
  return true;
}

bool NamePrompt::AnyUp(const World& world) {
  return world.FindObjectOfType<NamePrompt>() != nullptr;
}

void NamePrompt::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // Uses up the key press so the screen beneath does not also close on it.
    Input::ConsumeBackKey();
    ButtonSkipClick();
    return;
  }
  InputField* field = nameInput.get();
  if (!field) return;
  const std::string shown = ShownProfileName(field->text);
  // Written back only on a difference: "Ann;" becomes "Ann", while "Ann " keeps its space until OK
  // trims it.
  if (shown != field->text) field->SetText(shown);
}

void NamePrompt::ButtonOkClick() {
  const std::string name = StoredProfileName(nameInput ? nameInput->text : std::string());
  if (!name.empty()) PlayerPrefs::SetString(SavedKeys::kYourName, name);
  Answer();
}

void NamePrompt::ButtonSkipClick() {
  Answer();
}

void NamePrompt::Answer() {
  PlayerPrefs::SetInt(SavedKeys::kNameAsked, 1);
  PlayerPrefs::Save();
  gameObject()->SetActive(false);
  // Emptied before the call, so the step runs once and may store a new one.
  if (auto then = std::exchange(then_, nullptr)) then();
}

}  // namespace pp
