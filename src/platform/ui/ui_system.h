#pragma once
// Routes the frame's pointer and typed text to the UI. A tap lands on the topmost thing that
// catches it (in reverse draw order): an interactable Button or InputField by its own hit area,
// or a raycast-target Image, which hands the tap to the nearest enabled Button or InputField on
// its object or above it. A tap that lands on an interactable control selects it and clicks it
// (or focuses the field); any other tap clears the selection. A tap that lands on nothing of the
// UI counts as a game tap; one that lands on a raycast-target image (a box that is up) does not.
// The tap key's tap (InputFrame::tapKey) on a box presses the box's default button instead
// (ModalBox), wherever on the box it lands.
//
// What can catch a tap is kept in a list: every Button, InputField and Image registers itself
// while it is enabled on an active object, so a hit test looks at those alone and never walks
// the scene.
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace pp {

class World;
class Component;
class GameObject;
class Button;

class UiSystem : public EngineSystem {
 public:
  // Registers the targets that are already live in `world`.
  explicit UiSystem(World& world);

  void ProcessInput() override;

  // The same as a tap on the button: selects it and runs its click. Refused (logged, false)
  // when the button is inactive, disabled or not interactable, as a tap would be.
  bool ClickButton(Button& button);
  // The interactable Button or InputField a tap at `world` would reach, or nullptr.
  Component* ControlAt(Vec2 world) const;
  // Whether a tap at `world` would land on the UI (and so not be a game tap).
  bool CatchesAt(Vec2 world) const;

  static UiSystem* Current();

  // Called by the UI components as they are enabled and disabled; a component the system does
  // not hold is ignored on removal. Without a UiSystem in the component's world they do nothing.
  static void AddTarget(Component& target);
  static void RemoveTarget(Component& target);
  // The live targets, in no particular order.
  size_t targetCount() const { return targets_.size(); }

 private:
  enum class Kind : uint8_t { Button, InputField, Image };
  struct Target {
    Component* component;
    Kind kind;
  };
  struct Landing {
    bool hit = false;
    Component* control = nullptr;        // may be disabled or not interactable
    const GameObject* object = nullptr;  // what caught it
  };

  static bool Catches(const Target& t, Vec2 p);
  Landing LandAt(Vec2 p) const;
  void Add(Component& c);
  void Remove(Component& c);
  void Tap(Vec2 world, bool tapKey);
  // The tap key landed on `caught`: presses the default of the box that holds it. False when
  // `caught` is on no box, so the key is an ordinary tap there.
  bool PressDefault(const GameObject& caught);
  void Type() const;

  World& world_;
  std::vector<Target> targets_;
  mutable std::vector<const GameObject*> hits_;  // scratch of LandAt, kept for its capacity
};

}  // namespace pp
