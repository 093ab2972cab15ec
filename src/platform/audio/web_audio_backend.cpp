/*
 * Plays clips by passing them to the page's functions and keeps no playback state beyond the set
 * of uploaded clip ids. Play hands over a clip's samples if its id is new, then asks the page for
 * a voice; the other calls pass that voice number back to say which sound they mean.
 */
#include "platform/audio/web_audio_backend.h"

#include <memory>

#include "platform/log/log.h"

// The page's side, in web_audio_backend.js.
extern "C" {
int pp_audio_open();
void pp_audio_upload(double clipId, const int16_t* samples, int frames, int channels, int rate);
// A voice id, or 0 when nothing plays.
int pp_audio_play(double clipId, int startFrame, int loop, float volume);
void pp_audio_pause(int voice);
void pp_audio_resume(int voice);
void pp_audio_stop(int voice);
void pp_audio_volume(int voice, float volume);
int pp_audio_active(int voice);
}

namespace pp {

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open() {
  if (!pp_audio_open()) {
    Log("audio: this browser has no Web Audio; the game plays silent");
    return nullptr;
  }
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<WebAudioBackend>(new WebAudioBackend());
}

VoiceId WebAudioBackend::Play(const AudioClip& clip, int startFrame, bool loop, float volume) {
  // Checked before the upload, so a refused call sends nothing to the page. A clip of 10 frames
  // accepts starts 0 to 9.
  if (clip.frames() <= 0 || startFrame < 0 || startFrame >= clip.frames()) return kNoVoice;
  // Clip ids count up from 1 in one run, far below 2^53: exact as a double.
  const double id = static_cast<double>(clip.id());
  // insert reports true just for an id not yet in the set. The upload has to precede the play
  // call, which names the clip by id alone.
  if (uploaded_.insert(clip.id()).second)
    pp_audio_upload(id, clip.Samples().data(), clip.frames(), clip.channels(), clip.sampleRate());
  return static_cast<VoiceId>(pp_audio_play(id, startFrame, loop, volume));
}

void WebAudioBackend::Pause(VoiceId voice) {
  pp_audio_pause(static_cast<int>(voice));
}

void WebAudioBackend::Resume(VoiceId voice) {
  pp_audio_resume(static_cast<int>(voice));
}

void WebAudioBackend::Stop(VoiceId voice) {
  pp_audio_stop(static_cast<int>(voice));
}

void WebAudioBackend::SetVolume(VoiceId voice, float volume) {
  pp_audio_volume(static_cast<int>(voice), volume);
}

bool WebAudioBackend::IsVoiceActive(VoiceId voice) const {
  return voice != kNoVoice && pp_audio_active(static_cast<int>(voice)) != 0;
}

}  // namespace pp
