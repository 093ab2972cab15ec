#pragma once
// Plays an animator controller on its object: parameters, triggers, states by name; its clips
// animate properties of the object and its children, and its events call operations by name
// on the object's components. Curve paths and property names are resolved once and again only
// after the world's hierarchy has changed (see AnimatorTracks), so a steady frame looks
// nothing up by name.
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/animator_runtime.h"
#include "platform/components/animator_tracks.h"
#include "platform/components/asset_database.h"
#include "platform/core/component.h"
#include "platform/core/engine_system.h"

namespace pp {

class Animator : public Component {
  PP_COMPONENT(Animator)
 public:
  ControllerPtr controller;
  // Advances by the unscaled clock, so it keeps playing while the game is paused.
  bool unscaledTime = false;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  // Switches to the state at once, from normalizedTime (0: its start). Layer 0 only.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  std::string currentStateName();

  void OnEnable() override;
  // Advances by dt; called by the animation system once a frame.
  void Tick(float dt);

 private:
  AnimatorRuntime* runtime();
  Fresh<std::unique_ptr<AnimatorRuntime>> runtime_;
  Fresh<bool> wasEnabled_;
  Fresh<AnimatorTracks> tracks_;
};

}  // namespace pp
