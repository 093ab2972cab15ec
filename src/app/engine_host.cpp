/*
 * Builds one run of the game and steps it frame by frame. Boot creates the store, services, audio
 * and world in the order they need each other and publishes them through process-wide objects such
 * as PlayerPrefs and EngineServices, which the destructor resets. The Queue methods gather input
 * in one pending frame, which Frame hands to Input before stepping the world. Apart from queuing
 * input and reading the options, the host is usable only after Boot has returned true.
 */
#include "app/engine_host.h"

#include <chrono>

#include "app/data_folders.h"
#include "app/host_backends.h"
#include "app/settings_files.h"
#include "platform/audio/audio_backend.h"
#include "platform/components/animation_system.h"
#include "platform/components/asset_database.h"
#include "platform/components/engine_services.h"
#include "platform/components/physics_system.h"
#include "platform/components/register_components.h"
#include "platform/components/render_system.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/device/device_id.h"
#include "platform/device/device_token.h"
#include "platform/image/image_codec.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/store/memory_prefs_store.h"
#include "platform/store/player_prefs.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/ui_system.h"

namespace pp {
namespace {

DesktopServicesSettings ServiceSettingsFrom(const nlohmann::json& s) {
  DesktopServicesSettings d;
  if (auto ads = s.find("ads"); ads != s.end() && ads->is_object()) {
    d.ads.videoReady = ads->value("videoReady", d.ads.videoReady);
    d.ads.loadFails = ads->value("loadFails", d.ads.loadFails);
    d.ads.payReward = ads->value("payReward", d.ads.payReward);
    if (auto seconds = ads->find("videoSeconds"); seconds != ads->end()) {
      // value() covers only a missing key and throws on a wrong type, so the type is tested by
      // hand: "videoSeconds": "5" is logged and the default stays.
      if (seconds->is_number())
        d.ads.videoSeconds = seconds->get<float>();
      else
        Log("settings: ads.videoSeconds is not a number of seconds and is ignored");
    }
  }
  if (auto social = s.find("social"); social != s.end() && social->is_object()) {
    d.social.loggedIn = social->value("loggedIn", d.social.loggedIn);
    d.social.userName = social->value("userName", d.social.userName);
  }
  if (auto g = s.find("galleryImage"); g != s.end() && g->is_string())
    d.galleryImage = g->get<std::string>();
  return d;
}

}  // namespace

HostOptions HostOptions::Defaults() {
  HostOptions o;
  const DataFolders folders = DefaultDataFolders();
  o.assetsDir = folders.assets;
  o.artDir = folders.art;
  return o;
}

EngineHost::EngineHost(HostOptions options) : options_(std::move(options)) {}

EngineHost::~EngineHost() {
  world_.reset();  // components first: they may still talk to the services below
  // The services and the saved keys were published as plain pointers to objects this host owns.
  // The members are destroyed after this body, so the pointers are withdrawn first.
  EngineServices::Current() = EngineServices{};
  PlayerPrefs::Install(nullptr);
}

std::filesystem::path EngineHost::ConfigDir() const {
  return options_.configDir.empty() ? options_.dataDir : options_.configDir;
}

std::filesystem::path EngineHost::StateDir() const {
  return options_.stateDir.empty() ? options_.dataDir : options_.stateDir;
}

// Lists the settings files from weakest to strongest: the content's defaults, the data folder's
// config.json, the config folder's, then the file named by `configFile`. The options' own settings
// go over them all, so --score-server wins over every file.
nlohmann::json EngineHost::LoadSettings() const {
  std::vector<SettingsFile> files = {{options_.assetsDir / "config" / "default.json", true}};
  // A data folder of older runs may hold its own config.json: the config folder's comes over it.
  if (ConfigDir() != options_.dataDir) files.push_back({options_.dataDir / "config.json", false});
  // When the config folder is the data folder, as with --data-dir, the test above keeps this same
  // file from being listed twice.
  files.push_back({ConfigDir() / "config.json", false});
  if (auto f = options_.settings.find("configFile"); f != options_.settings.end() && f->is_string())
    files.push_back({f->get<std::string>(), true});
  return LoadSettingsFiles(files, options_.settings);
}

// The order of the steps matters, as the comments below tell. On false, whatever was already built
// stays until the destructor runs.
bool EngineHost::Boot(std::string* error) {
  std::error_code ec;
  // Tested before anything is created, so a wrong content folder leaves no data folder, log or
  // store behind.
  if (!std::filesystem::is_directory(options_.assetsDir, ec)) {
    if (error)
      *error = "no game content in " + options_.assetsDir.string() +
               ": give its folder with --assets DIR (and the art's with --art DIR)";
    return false;
  }
  std::filesystem::create_directories(options_.dataDir, ec);
  std::filesystem::create_directories(StateDir(), ec);
  // Set once the folder exists and before the steps below, which may log.
  SetLogFile(StateDir() / "pulp-parade.log");
  Time::Reset();
  // A given seed makes the random sequence repeatable; otherwise the steady clock's count serves
  // as the seed.
  Random::InitState(
      options_.seed
          ? *options_.seed
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  std::unique_ptr<IClock> clock;
  if (options_.date)
    clock = std::make_unique<FixedDateClock>((*options_.date)[0], (*options_.date)[1],
                                             (*options_.date)[2]);
  else
    clock = std::make_unique<SystemClock>();
  Device::Install(LoadOrCreateDeviceId(options_.dataDir), std::move(clock));
  DeviceToken::Install(DeviceToken::LoadOrCreate(options_.dataDir));
  if (options_.headless)
    Device::SetUrlLauncher([](const std::string& url) { Log("open address: " + url); });

  if (options_.memoryStore)
    store_ = std::make_unique<MemoryPrefsStore>();
  else
    store_ = OpenPrefsStore(options_.dataDir);
  PlayerPrefs::Install(store_.get());

  nlohmann::json settings = LoadSettings();
  http_ = std::make_unique<HttpClient>();
  DesktopServicesSettings serviceSettings = ServiceSettingsFrom(settings);
  serviceSettings.browseGalleryFolders = !options_.headless;
  serviceSettings.serviceLog = StateDir() / "services.jsonl";
  serviceSettings.makeGallery = OwnGalleryPicker();
  services_ = std::make_unique<Services>(MakeDesktopServices(options_.dataDir, serviceSettings));
  EngineServices& es = EngineServices::Current();
  // Offline is told to the components by a null client. `http_` is created all the same, because
  // http() dereferences it.
  es.http = options_.offline ? nullptr : http_.get();
  es.outside = services_.get();
  es.store = store_.get();
  es.settings = settings;
  es.dataDir = options_.dataDir;

  // Opened before the world, since AnimationSystem keeps to this backend by reference.
  audio_ = OpenAudio(options_.headless);
  assets_ = std::make_unique<AssetDatabase>(options_.assetsDir, options_.artDir);

  RegisterPlatformComponents();
  RegisterUiComponents();
  world_ = std::make_unique<World>();
  world_->AddSystem(std::make_unique<ServicesSystem>());
  world_->AddSystem(std::make_unique<PhysicsSystem>());
  world_->AddSystem(std::make_unique<UiSystem>(*world_));
  world_->AddSystem(std::make_unique<AnimationSystem>(*audio_));
  auto render = std::make_unique<RenderSystem>(*world_);
  render->SetOffscreenFactory([](int width, int height) -> std::unique_ptr<IRenderer> {
    return OpenOffscreenRenderer(width, height);
  });
  // The world owns the system; this plain pointer is taken before the move so that SetRenderer and
  // Screenshot can reach it. It is good only as long as `world_` lives.
  render_ = render.get();
  world_->AddSystem(std::move(render));

  loader_ = std::make_unique<SceneLoader>(*world_, options_.assetsDir, assets_.get());
  // An empty scene name skips the loading and leaves a world with just the extra components.
  if (!options_.scene.empty()) {
    std::string err;
    if (!loader_->LoadScene(options_.scene, &err)) {
      if (error) *error = "cannot load " + options_.scene + ": " + err;
      return false;
    }
    // A scene may carry its own physics settings. They are applied only if present, and a refused
    // one fails the boot with the scene's name and "settings." before the message.
    if (loader_->settings().contains("physics") &&
        !world_->GetSystem<PhysicsSystem>()->ApplySettings(loader_->settings()["physics"], &err)) {
      if (error) *error = "cannot load " + options_.scene + ": settings." + err;
      return false;
    }
  }
  // Each extra component gets an object of its own, named after its type, and is attached before
  // the object is activated. This comes after the scene is loaded, so the scene's objects are
  // already there.
  for (const std::string& name : options_.extraComponents) {
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) {
      if (error) *error = "no component type named " + name;
      return false;
    }
    GameObject* o = world_->CreateObject(name);
    o->AddComponent(type->create());
    world_->Activate(o);
  }
  // Called after the loading rather than next to OpenAudio, so that the sound can open while the
  // scene loads.
  audio_->FinishOpening();
  Time::MarkLevelLoad();
  return true;
}

// Queued input lasts exactly one frame: it is moved into Input and the pending frame is then
// reset, as a moved-from one has no dependable content. Two QueueTap calls before one Frame make a
// single tap, while a tap and a back key arrive together.
void EngineHost::Frame(float dt) {
  Input::SetFrame(std::move(pending_));
  pending_ = InputFrame{};
  world_->Step(dt);
}

void EngineHost::QueueTap() {
  pending_.pointerDown = true;
  pending_.pointerWorld = kPlayTapPoint;
}

// Sends the ordinary tap and marks it as coming from a key, which lets a box that is up tell the
// two apart.
void EngineHost::QueueTapKey() {
  QueueTap();
  pending_.tapKey = true;
}

void EngineHost::QueueBack() {
  pending_.backDown = true;
}

void EngineHost::QueuePause() {
  pending_.pauseDown = true;
}

void EngineHost::SetRenderer(IRenderer* renderer) {
  render_->SetRenderer(renderer);
}

// Read from the process-wide Time, which Boot resets, not from a count kept by this host.
double EngineHost::gameTime() const {
  return Time::timeAsDouble();
}

// Draws into a renderer made for this one call, so the one given to SetRenderer is left alone. The
// world is not stepped, so the picture shows the state after the last Frame. Failing to read the
// pixels and failing to write the file give the same message.
bool EngineHost::Screenshot(const std::filesystem::path& file, int width, int height,
                            std::string* error) {
  auto target = OpenOffscreenRenderer(width, height);
  if (!target) {
    if (error) *error = "no offscreen renderer";
    return false;
  }
  render_->DrawFrame(*target);
  TexturePtr pixels = target->ReadPixels();
  if (!pixels || !WritePng(*pixels, file)) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace pp
