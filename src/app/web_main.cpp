// The game in a browser page: the same engine host as the desktop, driven by the page's
// animation frames, drawing into its canvas. The page reaches the headless driver through
// pp_web_command (its test hook, window.pulp.run).
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "app/focus_pause.h"
#include "app/script_driver.h"
#include "app/web_text_entry.h"
#include "app/web_warm_up.h"
#include "app/whole_number.h"
#include "app/window_input.h"
#include "platform/components/render_system.h"
#include "platform/core/world.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/render/web_canvas_renderer.h"
#include "platform/render/web_page_events.h"

// The page's side, in web_data_dir.js: writes the data folder back to the page's storage.
extern "C" void pp_data_dir_save();

namespace pp {
namespace {

// What one page frame did: its work in milliseconds (game, drawing and warm-up) and how many
// textures it copied to the page, text pictures it made and tinted copies it made.
struct FrameRecord {
  float ms;
  uint32_t uploads, texts, tints;
};

struct WebGame {
  std::unique_ptr<EngineHost> host;
  std::unique_ptr<WebCanvasRenderer> renderer;
  std::unique_ptr<WebPageEvents> events;
  std::unique_ptr<FocusPause> focus;
  std::unique_ptr<WebTextEntry> textEntry;
  std::unique_ptr<WebWarmUp> warmUp;
  InputEvents ev;
  double lastMs = 0;
  bool stepping = true;  // false: only the driver advances the game; frames are still drawn
  bool drawn = false;    // the first frame is on the page
  std::vector<FrameRecord> frames;  // each page frame's since the last pp_web_frame_times
};

WebGame* game = nullptr;

// A copy for the page, which frees it.
char* MallocCopy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = '\0';
  return copy;
}

constexpr size_t kFrameTimesKept = 1 << 16;
// The warm-up uses what a frame leaves of this much of its work.
constexpr double kWarmUpUntilMs = 6;

// The page's query, read by the page script into Module.pulpOptions; malloc'ed, null when absent.
// clang-format off
EM_JS(char*, pp_page_option, (const char* name), {
  var v = (Module.pulpOptions || {})[UTF8ToString(name)];
  if (v === undefined || v === null) return 0;
  var s = String(v);
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
// clang-format on

std::string PageOption(const char* name) {
  char* value = pp_page_option(name);
  std::string out = value ? value : "";
  std::free(value);
  return out;
}

HostOptions PageHostOptions() {
  HostOptions o = HostOptions::Defaults();
  o.dataDir = "/data";
  o.headless = false;
  // The query is anyone's to write: what does not parse is logged and left out.
  if (std::string seed = PageOption("seed"); !seed.empty()) {
    uint64_t value = 0;
    if (std::string why = ParseWhole<uint64_t>(seed, 0, UINT64_MAX, value); why.empty())
      o.seed = value;
    else
      Log("page: seed " + why + "; a random seed is used");
  }
  if (std::string date = PageOption("date"); !date.empty()) {
    LocalDateTime d;
    if (ParseDate(date, d))
      o.date = std::array<int, 3>{d.year, d.month, d.day};
    else
      Log("page: date needs a real date as YYYY-MM-DD, got '" + date + "'; today is used");
  }
  // Offline, nothing is sent: the address stays the built-in one, so that a seeded offline run
  // ends in the same state as on the desktop.
  o.offline = PageOption("offline") == "1";
  if (std::string server = PageOption("scoreServer"); !server.empty() && !o.offline)
    o.settings["scoreServer"] = server;
  if (PageOption("autoplay") == "1") o.extraComponents.push_back("AutoPlayer");
  return o;
}

void Frame() {
  WebGame& g = *game;
  g.ev.BeginFrame();
  g.events->Poll(g.ev);
  if (g.ev.minimized) g.focus->SetMinimized(true);
  if (g.ev.restored) g.focus->SetMinimized(false);
  // The desktop's mapping: the tap key presses a box's default button.
  InputFrame in =
      FrameInput(g.ev, g.renderer->ScreenToWorld(g.ev.pointerDown ? g.ev.pointerDownPosition
                                                                  : g.ev.pointerPosition));
  const double now = emscripten_get_now();
  const uint64_t uploads = g.renderer->uploads(), texts = g.renderer->textRenders(),
                 tints = g.renderer->tints();
  const float dt = g.lastMs == 0 ? 1.0f / 60.0f : static_cast<float>((now - g.lastMs) / 1000.0);
  g.lastMs = now;
  Device::SetScreenSize(g.renderer->OutputWidth(), g.renderer->OutputHeight());
  if (g.stepping) {
    g.textEntry->BeforeFrame();
    g.host->SetInput(std::move(in));
    g.host->Frame(std::clamp(dt, 0.0f, 0.1f));
    g.textEntry->AfterFrame();
  } else {
    g.host->world().GetSystem<RenderSystem>()->DrawFrame(*g.renderer);
  }
  if (g.warmUp) {
    g.warmUp->Step(*g.renderer, g.host->world(), now + kWarmUpUntilMs);
    if (g.warmUp->done()) g.warmUp.reset();
  }
  if (g.frames.size() < kFrameTimesKept)
    g.frames.push_back({static_cast<float>(emscripten_get_now() - now),
                        static_cast<uint32_t>(g.renderer->uploads() - uploads),
                        static_cast<uint32_t>(g.renderer->textRenders() - texts),
                        static_cast<uint32_t>(g.renderer->tints() - tints)});
  if (!g.drawn) {
    g.drawn = true;
    EM_ASM({
      if (Module.pulpDrawn) Module.pulpDrawn();
    });
  }
}

}  // namespace
}  // namespace pp

extern "C" {

// Runs one driver command; returns its output lines and, after a failure, "error: " and the
// reason, malloc'ed for the page to free. "manual on" stops the page's frames from advancing
// the game (they still draw), so that a script alone decides what happens; "manual off" undoes
// it.
EMSCRIPTEN_KEEPALIVE char* pp_web_command(const char* line) {
  std::ostringstream out, err;
  const std::string command = line ? line : "";
  if (!pp::game) {
    err << "the game has not started";
  } else if (command == "manual on" || command == "manual off") {
    pp::game->stepping = command == "manual off";
  } else {
    // The driver's frames are headless ones, as on the desktop; the page's next frame draws.
    pp::game->host->SetRenderer(nullptr);
    pp::ScriptDriver driver(*pp::game->host, out, err);
    if (!driver.Run(command) && err.str().empty()) err << "command failed: " << command;
    pp::game->host->SetRenderer(pp::game->renderer.get());
    pp::game->textEntry->AfterFrame();
  }
  std::string text = out.str();
  if (!err.str().empty()) text += "error: " + err.str();
  return pp::MallocCopy(text);
}

// Each page frame since the last call as a JSON array of [milliseconds of work, textures
// copied, text pictures made, tinted copies made], malloc'ed; for the figures script.
EMSCRIPTEN_KEEPALIVE char* pp_web_frame_times() {
  std::string text = "[";
  if (pp::game) {
    for (size_t i = 0; i < pp::game->frames.size(); ++i) {
      const pp::FrameRecord& f = pp::game->frames[i];
      text += (i ? ",[" : "[") + std::to_string(f.ms) + "," + std::to_string(f.uploads) + "," +
              std::to_string(f.texts) + "," + std::to_string(f.tints) + "]";
    }
    pp::game->frames.clear();
  }
  text += "]";
  return pp::MallocCopy(text);
}
}

int main() {
  using namespace pp;
  game = new WebGame;  // lives as long as the page
  game->host = std::make_unique<EngineHost>(PageHostOptions());
  std::string error;
  if (!game->host->Boot(&error)) {
    Log("the game cannot start: " + error);
    EM_ASM({ Module.pulpFailed(UTF8ToString($0)); }, error.c_str());
    return 1;
  }
  pp_data_dir_save();  // the device id and token made at start-up
  game->renderer = WebCanvasRenderer::Create();
  if (!game->renderer) {
    EM_ASM({ Module.pulpFailed("this browser cannot draw the game"); });
    return 1;
  }
  game->events = std::make_unique<WebPageEvents>();
  game->focus = std::make_unique<FocusPause>(game->host->world());
  game->textEntry = std::make_unique<WebTextEntry>(*game->events);
  game->host->SetRenderer(game->renderer.get());
  game->warmUp = std::make_unique<WebWarmUp>(game->host->assets());
  game->warmUp->WarmLarge(*game->renderer);
  if (PageOption("manual") == "1") game->stepping = false;
  EM_ASM({
    if (Module.pulpStarted) Module.pulpStarted();
  });
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
