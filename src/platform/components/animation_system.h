#pragma once
// Advances animators and audio sources once a frame, after updates and delayed calls. While the
// game is paused animators stand still unless they run on the unscaled clock, and the sources
// that were playing when the pause began hold their place until it ends; a sound started during
// the pause plays on.
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace pp {

class Animator;
class AudioSource;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(IAudioBackend& audio) : audio_(audio) {}

  IAudioBackend& audio() { return audio_; }
  void Register(Animator* a);
  void Register(AudioSource* s);
  void Animate(float dt) override;
  static AnimationSystem* Current();

 private:
  void HoldSources(bool hold);

  IAudioBackend& audio_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<AudioSource>> sources_;
  bool holding_ = false;
  std::vector<Ref<AudioSource>> held_;  // paused by the game pause, resumed when it ends
};

}  // namespace pp
