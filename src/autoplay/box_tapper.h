#pragma once
// What a playing program does while a box is up: taps the box's button that goes on playing,
// the first of `boxButtons` (by the operation its click runs) that is on top, worth pressing
// and not tried on this box yet. Shared by the bot and the scripted new player, so both get
// through the level-end boxes and the title the same way. Its only output is taps.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pp {

class Button;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
class UiSystem;
class World;

struct BoxRules {
  const std::vector<std::string>& boxButtons;
  int videoWaitFrames;  // how long a revive video may take before another button is tried
  int retryFrames;      // a tap that changed nothing is repeated after this many frames
};

class BoxTapper {
 public:
  BoxTapper();

  // Whether something of the UI covers the waiting knife (a box is up), so a tap there throws
  // nothing; with no knife waiting, where it was last seen counts.
  bool BoxUp(World& world, GameObject* waitingKnife);
  // While a box is up: taps its button when `retryFrames` have passed since `lastTapFrame`
  // (which it then sets) and returns true, counting the tap in `taps` and `presses`. False
  // when no box is up. `waitingKnife` is WaitingKnife(world), for a caller that has it.
  bool Handle(World& world, GameObject* waitingKnife, const BoxRules& rules, int frame,
              int& lastTapFrame, int& taps, int& presses);

 private:
  bool WorthPressing(const std::string& operation, Button& button, int frame);
  // The world's UI system, looked up once: systems stay as long as their world.
  UiSystem* Ui(World& world);

  std::vector<Button*> buttons_;  // the buttons one operation runs, looked up while a box is up
  Vec2 knifeAt_{0, -2.5f};        // where the waiting knife was last seen
  int videoAskedFrame_ = -1;      // frame a revive video was last asked for; -1: not on this box
  // Buttons tapped while the boxes are up: one that left its box up is not tapped again.
  std::vector<Ref<Button>> tried_;
  World* uiWorld_ = nullptr;
  UiSystem* ui_ = nullptr;
};

// The knife that waits to be thrown, if any.
GameObject* WaitingKnife(const World& world);
// Whether `o`, an active knife, waits to be thrown: not flying, and shown.
bool IsWaitingKnife(const GameObject& o);
// The same from the knife's body and picture (either may be null).
bool IsWaitingKnife(const Rigidbody2D* body, const SpriteRenderer* picture);
// Whether a level is in play: the camera animator's "Playable" is 1.
bool LevelInPlay();

}  // namespace pp
