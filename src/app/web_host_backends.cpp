#include "app/data_folders.h"
#include "app/host_backends.h"
#include "platform/audio/silent_backend.h"
#include "platform/audio/web_audio_backend.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/services/web_gallery_picker.h"
#include "platform/store/web_prefs_store.h"

namespace pp {

// The page's file system holds the content and the generated art where the link packed them.
DataFolders DefaultDataFolders() {
  return {"/assets", "/art"};
}

std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path&) {
  return WebPrefsStore::Open();
}

// The page is never headless: its sound waits for the first tap instead.
std::unique_ptr<IAudioBackend> OpenAudio(bool) {
  if (auto audio = WebAudioBackend::Open()) return audio;
  return std::make_unique<SilentBackend>();
}

std::unique_ptr<IRenderer> OpenOffscreenRenderer(int, int) {
  Log("render: the browser build draws into the page's canvas only, not offscreen");
  return nullptr;
}

// The page's file chooser instead of a list of the pictures folder.
GalleryPickerMaker OwnGalleryPicker() {
  return [](std::shared_ptr<ServiceLog> log) -> std::unique_ptr<IGalleryPicker> {
    return std::make_unique<WebGalleryPicker>(std::move(log));
  };
}

}  // namespace pp
