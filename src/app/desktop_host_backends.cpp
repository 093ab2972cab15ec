#include "app/host_backends.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/audio/silent_backend.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/store/sqlite_prefs_store.h"

namespace pp {

std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir) {
  return SqlitePrefsStore::Open(dataDir / "prefs.db");
}

std::unique_ptr<IAudioBackend> OpenAudio(bool headless) {
  if (headless) return std::make_unique<SilentBackend>();
  return SdlMixerBackend::OpenOrSilent();
}

std::unique_ptr<IRenderer> OpenOffscreenRenderer(int width, int height) {
  return OffscreenRenderer::Create(width, height);
}

GalleryPickerMaker OwnGalleryPicker() {
  return {};
}

}  // namespace pp
