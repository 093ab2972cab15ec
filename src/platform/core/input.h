#pragma once
// Input of the current frame, set by the app before the frame runs.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pp {

class GameObject;

struct InputFrame {
  bool pointerDown = false;  // primary pointer went down this frame
  bool pointerHeld = false;
  Vec2 pointerWorld;       // where, in world units
  bool tapKey = false;     // the tap came from the tap key (Space, Enter, a gamepad's A)
  bool backDown = false;   // device back key (Escape on desktop) went down this frame
  bool pauseDown = false;  // the pause key (a gamepad's Start) went down this frame
  std::string text;        // text typed this frame
  int backspaces = 0;
  bool submit = false;  // return key
  float wheel = 0;      // mouse wheel this frame, in notches; positive away from the user
  std::vector<std::string> droppedFiles;  // paths of files dropped onto the window this frame
};

enum class KeyCode { Escape, Pause };

class Input {
 public:
  static bool GetMouseButtonDown(int button) { return button == 0 && frame_.pointerDown; }
  static bool GetKeyDown(KeyCode k) {
    return k == KeyCode::Escape ? frame_.backDown : k == KeyCode::Pause && frame_.pauseDown;
  }
  static Vec2 pointerWorld() { return frame_.pointerWorld; }
  static const InputFrame& frame() { return frame_; }
  static void SetFrame(InputFrame f) { frame_ = std::move(f); }
  // What took the back key this frame hides it from every later reader of the frame.
  static void ConsumeBackKey() { frame_.backDown = false; }

 private:
  static InputFrame frame_;
};

// The UI's selected control. A tap on a control selects it; a tap on empty space clears it.
class EventSystem {
 public:
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* o);
  // Whether this frame's tap landed on the UI (a control or a raycast-target image); such a tap
  // is not a game tap.
  static bool tapLandedOnUi() { return tapLandedOnUi_; }
  static void SetTapLandedOnUi(bool on) { tapLandedOnUi_ = on; }

 private:
  static Ref<GameObject> selected_;
  static bool tapLandedOnUi_;
};

}  // namespace pp
