#include "app/host_backends.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/opening_audio_backend.h"
#include "platform/audio/silent_backend.h"
#include "platform/log/log.h"
#include "platform/render/render_module.h"
#include "platform/store/opening_prefs_store.h"
#include "platform/store/sqlite_prefs_store.h"

namespace pp {

// Opening (on a fresh data folder: creating and syncing) the file overlaps loading the scene.
std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir) {
  return std::make_unique<OpeningPrefsStore>(
      [file = dataDir / "prefs.db"] { return SqlitePrefsStore::Open(file); });
}

// Headless runs never load the sound module; without it, or without a device, the game plays
// silently after one line saying why. The module loads and the device opens while the scene
// loads.
std::unique_ptr<IAudioBackend> OpenAudio(bool headless) {
  if (headless) return std::make_unique<SilentBackend>();
  return std::make_unique<OpeningAudioBackend>([]() -> std::unique_ptr<IAudioBackend> {
    std::string why;
    if (auto mixer = OpenAudioModule(&why)) return mixer;
    Log("audio: " + why + "; playing silently");
    return nullptr;
  });
}

// Through the drawing module, which only a run that draws loads.
std::unique_ptr<IRenderer> OpenOffscreenRenderer(int width, int height) {
  return OpenModuleOffscreen(width, height);
}

GalleryPickerMaker OwnGalleryPicker() {
  return {};
}

}  // namespace pp
