#pragma once
// The logic of an audio source, driven by game time. Position and playing state live here, not
// in the backend, so headless runs and tests see the same values whatever the backend does; the
// backend only makes the sound heard.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace pp {

class AudioPlayback {
 public:
  // `backend` must outlive this object.
  explicit AudioPlayback(IAudioBackend& backend) : backend_(&backend) {}
  // A copy takes the settings (clip, loop, volume, enabled), stopped at position 0.
  AudioPlayback(const AudioPlayback& other);
  AudioPlayback& operator=(const AudioPlayback& other);
  ~AudioPlayback();
  // Back to what a new playback on the same backend is: no clip, stopped, default settings.
  void Renew();

  // Stops playback and moves to position 0.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Takes effect at once, from the current position.
  void SetLoop(bool loop);
  bool loop() const { return loop_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  float volume() const { return volume_; }
  // A disabled source is stopped and ignores Play.
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  // Plays from the current position: where Pause or SetTimeSamples left it, 0 after Stop or the
  // end of the clip. Called while already playing it starts over from 0. Does nothing while
  // disabled or without a clip.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // False while paused.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }

  // Position in sample frames; a new position is clamped into the clip and takes effect at once.
  int timeSamples() const { return static_cast<int>(position_); }
  void SetTimeSamples(int frame);

  // Moves the position by dt seconds while playing; a looping clip wraps, a non-looping one
  // stops at its end and returns to 0.
  void Advance(float dt);

 private:
  enum class State { Stopped, Playing, Paused };

  void StartVoice();
  // After a change of position or looping: a playing voice restarts with it, a paused one is
  // dropped so that UnPause starts afresh.
  void RestartVoice();
  void StopVoice();

  IAudioBackend* backend_;
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool enabled_ = true;
  State state_ = State::Stopped;
  double position_ = 0;  // frames, with the fraction kept so long runs do not drift
  VoiceId voice_ = kNoVoice;
};

}  // namespace pp
