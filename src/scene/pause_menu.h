#pragma once
// The pause of a level in play: the play screen's pause button (shown only while a level is in
// play and nothing covers it) and the "Paused" overlay. While the overlay is up the game is
// paused (GamePause reason "menu": the level timer, physics, delayed calls and sounds stand
// still); Resume, or the back key, closes it and the level goes on where it was. The window
// losing focus opens it too, so a player who comes back finds the level waiting.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class PauseMenu : public Component {
  PP_COMPONENT(PauseMenu)
 public:
  Ref<GameObject> button;   // the pause button on the play screen
  Ref<GameObject> overlay;  // the "Paused" overlay, with its Resume button

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

  // Opens the overlay while a level is in play and no box covers it; otherwise does nothing.
  void Pause();
  void Resume();

 private:
  bool CanPause() const;
  bool IsOpen() const;
};

}  // namespace pp
