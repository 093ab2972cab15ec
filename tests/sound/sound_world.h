#pragma once
// A world with the animation system over an audio backend that records what is heard: each
// voice's clip and volume. Enough for the sound players, the groups and the camera check.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"
#include "platform/store/memory_prefs_store.h"

namespace pp {

class AudioSource;

class HeardBackend final : public IAudioBackend {
 public:
  struct Voice {
    std::string clip;
    float volume = 0;
    bool active = true;
  };
  VoiceId Play(const AudioClip& clip, int, bool, float volume) override;
  void Pause(VoiceId) override {}
  void Resume(VoiceId) override {}
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsVoiceActive(VoiceId voice) const override;

  std::map<VoiceId, Voice> voices;
  VoiceId last = kNoVoice;
};

class SoundWorldTest : public ::testing::Test {
 protected:
  SoundWorldTest();
  void SetUp() override;
  void TearDown() override;

  // An active object with an audio source of its own.
  GameObject* Make(const std::string& name, bool music = false);
  AudioSource& Source(GameObject* o) const;
  static AudioClipPtr Clip(const std::string& name);
  void Step(int frames = 1);
  // The volume the voice of `source` is heard at; -1 when it has none.
  float Heard(const AudioSource& source) const;

  HeardBackend backend;
  MemoryPrefsStore store;
  std::unique_ptr<World> world;
};

}  // namespace pp
