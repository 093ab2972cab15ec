#pragma once
// Plays a clip on its object. Position and playing state follow game time, so headless runs
// see the same values as a real sound card; a disabled source is silent, and so is one whose
// group (music or sound effects) the player has muted.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_playback.h"
#include "platform/core/component.h"
#include "platform/core/engine_system.h"

namespace pp {

class AudioSource : public Component {
  PP_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;
  bool music = false;  // in the music group; else in the sound effects

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  bool isPaused() const;
  int timeSamples() const;
  void SetTimeSamples(int frame);
  void SetClip(AudioClipPtr c);

  void OnEnable() override;
  void OnDisable() override;
  // Moves the position on; called by the animation system once a frame.
  void Advance(float dt);

 private:
  AudioPlayback& playback();
  float HeardVolume() const;
  Fresh<std::unique_ptr<AudioPlayback>> playback_;
  Fresh<uint64_t> groupsVersion_;  // of the group gains last applied
};

}  // namespace pp
