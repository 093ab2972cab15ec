/*
 * Runs a world without real sound and keeps a record of what would be heard. The animation system
 * is given the recording backend, which opens a numbered voice for each Play and updates its
 * volume and active flag afterwards. Tests make objects with sources, step frames, then ask Heard
 * for the newest matching voice. SetUp resets the shared state before it builds the world, and
 * TearDown resets it again, so nothing carries over between tests.
 */
#include "sound_world.h"

#include "platform/audio/audio_groups.h"
#include "platform/components/animation_system.h"
#include "platform/components/audio_source.h"
#include "platform/store/player_prefs.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "state/modules.h"

namespace pp {

VoiceId HeardBackend::Play(const AudioClip& clip, int, bool, float volume) {
  // The number is raised before use, so the first voice already differs from kNoVoice. Stopped
  // voices stay in the map as inactive.
  voices[++last] = {clip.name(), volume, true};
  return last;
}

void HeardBackend::Stop(VoiceId voice) {
  if (auto it = voices.find(voice); it != voices.end()) it->second.active = false;
}

void HeardBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
}

bool HeardBackend::IsVoiceActive(VoiceId voice) const {
  auto it = voices.find(voice);
  return it != voices.end() && it->second.active;
}

SoundWorldTest::SoundWorldTest() = default;

void SoundWorldTest::SetUp() {
  Time::Reset();
  Random::InitState(5);
  PlayerPrefs::Install(&store);
  Modules::Reset();
  AudioGroups::Reset();
  world = std::make_unique<World>();
  world->AddSystem(std::make_unique<AnimationSystem>(backend));
}

void SoundWorldTest::TearDown() {
  // The world goes first, while the store its objects may use is still installed.
  world.reset();
  Modules::Reset();
  AudioGroups::Reset();
  PlayerPrefs::Install(nullptr);
}

GameObject* SoundWorldTest::Make(const std::string& name, bool music) {
  GameObject* o = world->CreateObject(name);
  auto* source = o->AddComponent<AudioSource>();
  source->music = music;
  world->Activate(o);
  return o;
}

AudioSource& SoundWorldTest::Source(GameObject* o) const {
  return *o->GetComponent<AudioSource>();
}

AudioClipPtr SoundWorldTest::Clip(const std::string& name) {
  // 22050 samples at 22050 per second make exactly one second of sound.
  return AudioClip::FromSamples(name, 22050, std::vector<int16_t>(22050, 1000));
}

void SoundWorldTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
}

float SoundWorldTest::Heard(const AudioSource& source) const {
  // Goes from the highest number down, so a restarted clip reports its latest voice. Voices are
  // matched by clip name, so two sources that share a name cannot be told apart.
  for (auto it = backend.voices.rbegin(); it != backend.voices.rend(); ++it)
    if (it->second.active && source.clip && it->second.clip == source.clip->name())
      return it->second.volume;
  return -1;
}

}  // namespace pp
