#pragma once
// What game code reaches beyond the scene: the HTTP client, the outside services and the
// settings. The app fills it once at start-up; the loop polls it once a frame and makes the
// saved keys durable at the end of every frame.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/engine_system.h"

namespace pp {

class HttpClient;
struct Services;
class IPrefsStore;

struct EngineServices {
  HttpClient* http = nullptr;
  Services* outside = nullptr;
  IPrefsStore* store = nullptr;
  nlohmann::json settings = nlohmann::json::object();
  std::filesystem::path dataDir;

  // A text setting, or `def` when it is absent or not a text.
  std::string Setting(const char* key, const std::string& def) const;

  static EngineServices& Current();
};

// The current outside service at `field` (e.g. &Services::social), or nullptr when the app set
// none, as in tests of a bare scene.
template <class T>
T* OutsideService(std::unique_ptr<T> Services::*field) {
  Services* outside = EngineServices::Current().outside;
  return outside ? (outside->*field).get() : nullptr;
}

// Polls requests and service callbacks before the frame's updates, moving a video break on
// screen on first; commits the store at the frame's end.
class ServicesSystem : public EngineSystem {
 public:
  void ProcessInput() override;
  void EndFrame() override;
};

}  // namespace pp
