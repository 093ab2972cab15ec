#pragma once
// Puts the engine together for one run: saved keys, device, outside services, assets, the
// world with its systems, and the scene. The window app, the headless driver and the tests
// all start the game through it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace pp {

class World;
class SceneLoader;
class AssetDatabase;
class HttpClient;
class IPrefsStore;
class IAudioBackend;
class IRenderer;
class RenderSystem;
struct Services;

struct HostOptions {
  std::filesystem::path dataDir;    // saved keys, device id and token, social stand-in, window
  std::filesystem::path configDir;  // config.json; empty: the data folder
  std::filesystem::path stateDir;   // the log file and the services log; empty: the data folder
  std::filesystem::path assetsDir;
  std::filesystem::path artDir;
  std::string scene = "scenes/game.json";
  std::optional<uint64_t> seed;
  std::optional<std::array<int, 3>> date;  // the device's local date (year, month, day)
  bool headless = true;                    // silent audio, URL opening only logged
  bool memoryStore = false;                // keep saved keys in memory only (tests)
  // No network: every request to the score server fails at once, in the frame that sends it,
  // so a seeded run does not depend on when answers arrive.
  bool offline = false;
  nlohmann::json settings = nlohmann::json::object();  // over the config files
  std::vector<std::string> extraComponents;            // added on a new object after loading

  // Defaults: the content and art found from the running executable (app/data_folders.h).
  static HostOptions Defaults();
};

class EngineHost {
 public:
  explicit EngineHost(HostOptions options);
  ~EngineHost();
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  // Builds everything and loads the scene. False with `error` on bad content or set-up.
  bool Boot(std::string* error);

  // Runs one frame of `dt` seconds with the input queued for it.
  void Frame(float dt = 1.0f / 60.0f);
  void SetInput(InputFrame f) { pending_ = std::move(f); }
  // A tap on the play area below the waiting knife, where the play screen has no control (a
  // box that is up takes it), and the back key, in the next frame.
  void QueueTap();
  static constexpr Vec2 kPlayTapPoint{0, -3.2f};
  void QueueBack();
  // The tap key (Space, Enter, a gamepad's A) in the next frame: the same tap, except that a box
  // that is up presses its default button.
  void QueueTapKey();
  // The pause key (a gamepad's Start) in the next frame.
  void QueuePause();

  void SetRenderer(IRenderer* renderer);
  // Draws the current scene offscreen into a PNG.
  bool Screenshot(const std::filesystem::path& file, int width, int height, std::string* error);

  World& world() { return *world_; }
  SceneLoader& loader() { return *loader_; }
  Services& services() { return *services_; }
  HttpClient& http() { return *http_; }
  AssetDatabase& assets() { return *assets_; }
  const HostOptions& options() const { return options_; }
  double gameTime() const;

 private:
  nlohmann::json LoadSettings() const;
  std::filesystem::path ConfigDir() const;
  std::filesystem::path StateDir() const;

  HostOptions options_;
  std::unique_ptr<IPrefsStore> store_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<IAudioBackend> audio_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneLoader> loader_;
  RenderSystem* render_ = nullptr;
  InputFrame pending_;
};

}  // namespace pp
