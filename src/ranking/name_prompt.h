#pragma once
// Asks a player who still has the default name for one, the first time the leaderboard opens
// or a level's score is posted: a field that takes only what the score server keeps and the
// font draws (16 characters at most), OK and SKIP. Either answer is final (the saved key
// "NameAsked"); the step that asked goes on once it is given.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class InputField;
class World;

class NamePrompt : public Component {
  PP_COMPONENT(NamePrompt)
 public:
  Ref<InputField> nameInput;

  // Shows the prompt when it is wanted (default name, never answered) and runs `then` once it
  // is answered; false, and nothing shown, when it is not wanted or not in the scene.
  static bool AskFirst(World& world, std::function<void()> then);

  // Whether the prompt is up: it takes the back key (as SKIP) before the screen beneath.
  static bool AnyUp(const World& world);

  // The typed name stays within the server's rules while it is typed; the back key skips.
  void Update() override;

  // Stores the typed name (an empty one keeps the default) and goes on.
  void ButtonOkClick();
  // Keeps the default name and goes on.
  void ButtonSkipClick();

 private:
  void Answer();
  std::function<void()> then_;
};

}  // namespace pp
