// The sound module's entry point (see audio_module.h).
#include "platform/audio/audio_module.h"
#include "platform/audio/sdl_mixer_backend.h"

extern "C" __attribute__((visibility("default"))) pp::IAudioBackend* pp_open_audio_module(
    const pp::ModuleLog* log, std::string* why) {
  if (log) pp::UseHostLog(*log);
  return pp::SdlMixerBackend::Open(why).release();
}
