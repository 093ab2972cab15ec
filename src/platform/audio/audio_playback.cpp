/*
 * Turns play, pause and seek requests into at most one backend voice, while Advance moves the
 * position by game time. StartVoice drops the previous voice before asking for a new one, and
 * changes of loop or position go through RestartVoice. The backend is never asked where it is, so
 * a voice that could not start leaves state and position working as usual.
 */
#include "platform/audio/audio_playback.h"

#include <algorithm>
#include <cmath>

namespace pp {

// voice_ is left out on purpose: with a shared handle, destroying one copy would silence the
// other.
AudioPlayback::AudioPlayback(const AudioPlayback& other)
    : backend_(other.backend_),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      enabled_(other.enabled_) {}

AudioPlayback& AudioPlayback::operator=(const AudioPlayback& other) {
  if (this != &other) {
    // Must come before backend_ is replaced, because voice_ belongs to the old backend.
    Stop();
    backend_ = other.backend_;
    clip_ = other.clip_;
    loop_ = other.loop_;
    volume_ = other.volume_;
    enabled_ = other.enabled_;
  }
  return *this;
}

void AudioPlayback::Renew() {
  Stop();
  clip_.reset();
  loop_ = false;
  volume_ = 1;
  enabled_ = true;
}

AudioPlayback::~AudioPlayback() {
  StopVoice();
}

void AudioPlayback::SetClip(std::shared_ptr<const AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioPlayback::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  RestartVoice();
}

void AudioPlayback::SetVolume(float volume) {
  // NaN is tested first because clamp would let it through.
  volume_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
  backend_->SetVolume(voice_, volume_);
}

void AudioPlayback::SetEnabled(bool enabled) {
  if (!enabled) Stop();
  enabled_ = enabled;
}

void AudioPlayback::Play() {
  if (!enabled_ || !clip_ || clip_->frames() == 0) return;
  // Only a source already playing rewinds; a paused one keeps its position and gets a fresh voice
  // there.
  if (state_ == State::Playing) position_ = 0;
  state_ = State::Playing;
  StartVoice();
}

void AudioPlayback::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  backend_->Pause(voice_);
}

void AudioPlayback::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Seeking or changing the loop while paused drops the voice, so a new one starts from position_.
  if (voice_ == kNoVoice) {
    StartVoice();
  } else {
    backend_->Resume(voice_);
  }
}

void AudioPlayback::Stop() {
  StopVoice();
  state_ = State::Stopped;
  position_ = 0;
}

void AudioPlayback::SetTimeSamples(int frame) {
  const int last = clip_ ? std::max(clip_->frames() - 1, 0) : 0;
  position_ = std::clamp(frame, 0, last);
  RestartVoice();
}

void AudioPlayback::Advance(float dt) {
  // The negated test also rejects NaN. clip_ cannot be null while playing, since Play refuses a
  // null clip and SetClip stops first.
  if (state_ != State::Playing || !(dt > 0) || !std::isfinite(dt)) return;
  const double frames = clip_->frames();
  position_ += static_cast<double>(dt) * clip_->sampleRate();
  if (position_ < frames) return;
  if (loop_) {
    // The remainder handles a step spanning several loops: position 2500 in a clip of 1000 frames
    // becomes 500.
    position_ = std::fmod(position_, frames);
  } else {
    Stop();
  }
}

void AudioPlayback::StartVoice() {
  StopVoice();
  voice_ = backend_->Play(*clip_, timeSamples(), loop_, volume_);
}

void AudioPlayback::RestartVoice() {
  if (state_ == State::Playing) {
    StartVoice();
  } else {
    StopVoice();  // a paused voice would resume with what it had
  }
}

void AudioPlayback::StopVoice() {
  backend_->Stop(voice_);
  voice_ = kNoVoice;
}

}  // namespace pp
