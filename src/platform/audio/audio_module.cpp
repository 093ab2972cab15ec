/*
 * Looks up the sound module's entry point by name, calls it with the host's log functions and
 * takes ownership of the backend it returns.
 */
#include "platform/audio/audio_module.h"

#include "platform/device/loadable_module.h"
#include "platform/log/log.h"

namespace pp {

std::unique_ptr<IAudioBackend> OpenAudioModule(std::string* why) {
  auto open =
      reinterpret_cast<OpenAudioModuleFn>(LoadModuleSymbol(kAudioModule, kAudioModuleEntry, why));
  if (!open) return nullptr;
  const ModuleLog log{&Log, &LogTrace};
  return std::unique_ptr<IAudioBackend>(open(&log, why));
}

}  // namespace pp
