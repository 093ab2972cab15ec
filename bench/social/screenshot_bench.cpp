// screenshot_bench: the game scene in a real window (the display when there is one, else SDL's
// dummy driver); each run takes a screenshot for the social upload and times the frame that
// captures it (and the capture itself, at the frame's end), the frames while it is encoded off
// the main thread, and the time to the upload, at the window's default size and at twice it (a
// high-density screen). Also times the encoding alone, as it would cost on the main thread. With
// a display the frames include the wait for its refresh.
//   screenshot_bench [--runs N]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "platform/components/screen_capture.h"
#include "platform/core/world.h"
#include "platform/image/image_codec.h"
#include "platform/render/sdl_window_renderer.h"
#include "social/facebook_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int Uploads(const std::filesystem::path& dataDir) {
  std::ifstream in(dataDir / "services.jsonl");
  int n = 0;
  for (std::string line; std::getline(in, line);)
    n += line.find("\"me/photos\"") != std::string::npos &&
         line.find("\"GraphRequest\"") != std::string::npos;
  return n;
}

double FrameMs(pp::EngineHost& host) {
  const auto start = Clock::now();
  host.Frame();
  return Ms(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);

  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("pp-screenshot-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  pp::HostOptions options = pp::HostOptions::Defaults();
  options.dataDir = dataDir;
  options.seed = 1;
  options.memoryStore = true;
  options.settings = {{"social", {{"loggedIn", true}, {"userName", "Bench"}}}};
  pp::EngineHost host(options);
  std::string error;
  if (!host.Boot(&error)) {
    std::fprintf(stderr, "screenshot_bench: %s\n", error.c_str());
    return 1;
  }
  auto window = pp::SdlWindowRenderer::Create();
  if (!window) {
    std::fprintf(stderr, "screenshot_bench: no window\n");
    return 1;
  }
  host.SetRenderer(window.get());
  host.world().SetProfiling(true);
  auto* controller = host.world().FindObjectOfType<pp::FacebookController>();
  if (!controller) {
    std::fprintf(stderr, "screenshot_bench: the scene has no FacebookController\n");
    return 1;
  }
  std::printf("screenshot_bench: %s video driver, %d runs a size\n", SDL_GetCurrentVideoDriver(),
              runs);
  for (int scale : {1, 2}) {
    SDL_SetWindowSize(window->window(), 450 * scale, 800 * scale);
    std::vector<double> plain, capture, captureWork, during, encode;
    for (int i = 0; i < 30; ++i) plain.push_back(FrameMs(host));
    for (int run = 0; run < runs; ++run) {
      const int before = Uploads(dataDir);
      controller->TakeScreenshot();
      const auto started = Clock::now();
      // The capture runs at the end of a frame: the one whose end-of-frame phase did the work.
      double captureFrame = 0, captureAtEnd = 0, worst = 0;
      for (int i = 0; i < 2; ++i) {
        const double ms = FrameMs(host);
        const double atEnd = host.world().lastFrameProfile().endOfFrame / 1000;
        if (atEnd > captureAtEnd) {
          captureAtEnd = atEnd;
          captureFrame = ms;
        }
        worst = std::max(worst, ms);
      }
      capture.push_back(captureFrame);
      captureWork.push_back(captureAtEnd);
      while (Uploads(dataDir) == before) worst = std::max(worst, FrameMs(host));
      during.push_back(worst);
      encode.push_back(Ms(Clock::now() - started));
      for (int i = 0; i < 10; ++i) host.Frame();
    }
    const pp::TexturePtr screen = pp::CaptureScreen();
    const auto start = Clock::now();
    const size_t bytes = screen ? pp::EncodePng(*screen, pp::PngChannels::Rgb).size() : 0;
    const double inline_ms = Ms(Clock::now() - start);
    std::printf(
        "  %dx%d: plain frame %.2f ms median; capturing frame %.2f ms median, %.2f ms worst, of "
        "which the capture at the frame's end %.2f ms median, %.2f ms worst; worst frame from the "
        "capture to the upload %.2f ms median; capture to upload %.1f ms median; the encoding "
        "alone %.1f ms "
        "(%zu bytes)\n",
        window->OutputWidth(), window->OutputHeight(), Median(plain), Median(capture),
        *std::max_element(capture.begin(), capture.end()), Median(captureWork),
        *std::max_element(captureWork.begin(), captureWork.end()), Median(during), Median(encode),
        inline_ms, bytes);
  }
  host.SetRenderer(nullptr);
  std::filesystem::remove_all(dataDir);
  return 0;
}
