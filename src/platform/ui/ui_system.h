#pragma once
// Routes the frame's pointer and typed text to the UI. A tap lands on the topmost thing that
// catches it (in reverse draw order): an interactable Button or InputField by its own hit area,
// or a raycast-target Image, which hands the tap to the nearest enabled Button or InputField on
// its object or above it. A tap that lands on an interactable control selects it and clicks it
// (or focuses the field); any other tap clears the selection. A tap that lands on nothing of the
// UI counts as a game tap; one that lands on a raycast-target image (a box that is up) does not.
// The tap key's tap (InputFrame::tapKey) on a box presses the box's default button instead
// (ModalBox), wherever on the box it lands.
#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace pp {

class World;
class Component;
class Button;
class GameObject;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  void ProcessInput() override;

  // The same as a tap on the button: selects it and runs its click. Refused (logged, false)
  // when the button is inactive, disabled or not interactable, as a tap would be.
  bool ClickButton(Button& button);
  // The interactable Button or InputField a tap at `world` would reach, or nullptr.
  Component* ControlAt(Vec2 world) const;
  // Whether a tap at `world` would land on the UI (and so not be a game tap).
  bool CatchesAt(Vec2 world) const;

  static UiSystem* Current();

 private:
  void Tap(Vec2 world, bool tapKey);
  // The tap key landed on `caught`: presses the default of the box that holds it. False when
  // `caught` is on no box, so the key is an ordinary tap there.
  bool PressDefault(const GameObject& caught);
  void Type() const;

  World& world_;
};

}  // namespace pp
