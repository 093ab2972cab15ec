#pragma once
// The backends this build plays with, picked once when the engine host boots: the desktop's
// (SQLite, the sound and drawing modules) or the browser's.
#include <filesystem>
#include <functional>
#include <memory>

namespace pp {

class IPrefsStore;
class IAudioBackend;
class IRenderer;
class IGalleryPicker;
class ServiceLog;

std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir);
// Silent when `headless`.
std::unique_ptr<IAudioBackend> OpenAudio(bool headless);
// Null when this build cannot draw offscreen.
std::unique_ptr<IRenderer> OpenOffscreenRenderer(int width, int height);
// This build's own gallery picker, recording into the services' log; empty: the desktop one.
using GalleryPickerMaker =
    std::function<std::unique_ptr<IGalleryPicker>(std::shared_ptr<ServiceLog>)>;
GalleryPickerMaker OwnGalleryPicker();

}  // namespace pp
