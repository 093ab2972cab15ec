#pragma once
// Advances animators and audio sources once a frame, after updates and delayed calls.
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
  IAudioBackend& audio_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace pp
