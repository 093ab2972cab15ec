#pragma once
// The sound module: SDL_mixer behind IAudioBackend, built as a shared module of its own
// (libpp_audio_mixer.so) so that SDL_mixer and the many sound libraries it brings load only
// when a sound device is opened, never in a headless run.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/log/module_log.h"

namespace pp {

// The module's entry point (C linkage, named kAudioModuleEntry): the opened device's backend,
// or null with the reason in `why`. The module's log lines go to `log`.
using OpenAudioModuleFn = IAudioBackend* (*)(const ModuleLog* log, std::string* why);
inline constexpr const char* kAudioModule = "libpp_audio_mixer.so";
inline constexpr const char* kAudioModuleEntry = "pp_open_audio_module";

// Loads the module (once per process) and opens the default sound device through it; null with
// the reason in `why` when the module is missing or broken or the device cannot be opened.
std::unique_ptr<IAudioBackend> OpenAudioModule(std::string* why);

}  // namespace pp
