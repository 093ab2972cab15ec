// pulp-parade: the game in a window, or headless with the script driver.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/app_options.h"
#include "app/engine_host.h"
#include "app/script_driver.h"
#include "app/window_loop.h"
#include "platform/device/device.h"
#include "platform/render/game_window.h"

// Turns the command line into one of three runs: a window loop, a script, or a bare headless frame
// loop. Options are parsed first, so help and version answer without a display or a booted host.
// The exit code is 2 for bad options or no usable display, and 1 when the host fails to boot or
// the script cannot be opened.
int main(int argc, char** argv) {
  pp::AppOptions options;
  std::string error;
  if (!pp::ParseAppOptions(argc, argv, options, &error)) {
    std::cerr << pp::AppUsageError(error);
    return 2;
  }
  if (options.help) {
    std::cout << pp::AppUsage();
    return 0;
  }
  if (options.version) {
    std::cout << pp::AppVersion() << "\n";
    return 0;
  }
  if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::cerr << "No display is available. Run the game headless instead, for example:\n"
                 "  pulp-parade --headless --autoplay --frames 3600\n";
    return 2;
  }
  // The window first: a display that cannot be opened ends the run before anything loads.
  std::unique_ptr<pp::IGameWindow> window;
  // Headless leaves `window` null, and that null is what later sends the run past the window loop.
  if (!options.headless && !(window = pp::OpenGameWindow(options.host.dataDir))) return 2;
  pp::EngineHost host(options.host);
  if (!host.Boot(&error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (window) return pp::RunWindowLoop(host, *window, options.frames.value_or(-1));

  if (options.script) {
    pp::ScriptDriver driver(host, std::cout, std::cerr);
    if (*options.script == "-") return driver.RunScript(std::cin);
    std::ifstream in(*options.script);
    if (!in) {
      std::cerr << "cannot read the script " << *options.script << "\n";
      return 1;
    }
    return driver.RunScript(in);
  }
  long frames = options.frames.value_or(-1);
  // A negative count means no limit, so only a quit request ends the loop; `--frames 0` runs none.
  for (long i = 0; (frames < 0 || i < frames) && !pp::Device::QuitRequested(); ++i) host.Frame();
  return 0;
}
