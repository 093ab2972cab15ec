// autoplay_frame_bench: what the bot adds to a headless frame. In interleaved rounds it plays
// the game scene with the bot from its first tap for F frames, and leaves the same scene idle
// (nothing taps: the title waits) for F frames; each round gives the autoplay frame's median
// cost over the idle frame's. Also the bot's own share of the autoplay frames (its Update, timed
// by the world) and the mean frame of each side.
//   autoplay_frame_bench [--rounds R] [--frames F] [--seed N]
// Targets: the bot under 10 % of an autoplay frame; an autoplay frame at most 6x an idle one.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "interleaved_ratio.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int rounds = 9;
  int frames = 3000;  // 50 s of game: the first level and more
  uint64_t seed = 1;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    if (a == "--rounds")
      o.rounds = std::atoi(argv[++i]);
    else if (a == "--frames")
      o.frames = std::atoi(argv[++i]);
    else if (a == "--seed")
      o.seed = std::strtoull(argv[++i], nullptr, 10);
    else
      return false;
  }
  return o.rounds >= 1 && o.frames >= 1;
}

struct Run {
  double totalUs = 0;  // the frames' wall time
  double botUs = 0;    // of it, the bot's Update
  std::vector<double> frameUs;
};

// Plays `frames` frames of the game scene from a fresh data folder, with the bot or idle.
Run Play(const Options& opt, uint64_t seed, bool withBot) {
  namespace fs = std::filesystem;
  const fs::path data =
      fs::temp_directory_path() / ("pp-autoplay-frame-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(seed) + (withBot ? "b" : "i"));
  pp::HostOptions ho = pp::HostOptions::Defaults();
  ho.dataDir = data;
  ho.seed = seed;
  ho.memoryStore = true;
  if (withBot) ho.extraComponents = {"AutoPlayer"};
  Run run;
  {
    pp::EngineHost host(ho);
    std::string error;
    if (!host.Boot(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    // Both sides pay the same for the phase timing.
    host.world().SetProfiling(true);
    const pp::TypeInfo* bot = pp::TypeRegistry::Find("AutoPlayer");
    if (!bot) {
      std::fprintf(stderr, "AutoPlayer is not a registered component\n");
      std::exit(1);
    }
    host.world().SetWatchedType(bot);
    run.frameUs.reserve(static_cast<size_t>(opt.frames));
    for (int n = 0; n < opt.frames; ++n) {
      const auto t0 = Clock::now();
      host.Frame(1.0f / 60.0f);
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      run.frameUs.push_back(us);
      run.totalUs += us;
      run.botUs += host.world().lastFrameProfile().watchedUpdates;
    }
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) {
    std::fprintf(stderr, "usage: autoplay_frame_bench [--rounds R] [--frames F] [--seed N]\n");
    return 2;
  }
  pp::bench::InterleavedRatio ratio;
  double botUs = 0, autoUs = 0;
  std::vector<double> autoMeans, idleMeans;
  for (int r = 0; r < opt.rounds; ++r) {
    const uint64_t seed = opt.seed + static_cast<uint64_t>(r);
    Run a, i;
    if (ratio.AFirst()) {
      a = Play(opt, seed, true);
      i = Play(opt, seed, false);
    } else {
      i = Play(opt, seed, false);
      a = Play(opt, seed, true);
    }
    // A round's figure is its median frame: a frame the machine's other work interrupted
    // moves a mean, not a median.
    ratio.Record(pp::bench::Median(a.frameUs), pp::bench::Median(i.frameUs));
    botUs += a.botUs;
    autoUs += a.totalUs;
    autoMeans.push_back(a.totalUs / opt.frames);
    idleMeans.push_back(i.totalUs / opt.frames);
  }
  const pp::bench::RatioSummary s = ratio.Summary();
  const double botShare = autoUs > 0 ? 100 * botUs / autoUs : 0;
  std::printf("%d interleaved rounds of %d frames (seeds %llu-%llu), the game scene headless\n",
              s.rounds, opt.frames, static_cast<unsigned long long>(opt.seed),
              static_cast<unsigned long long>(opt.seed + static_cast<uint64_t>(opt.rounds) - 1));
  std::printf("autoplay frame median %8.4f ms, mean %8.4f ms\n", s.aMedian / 1000,
              pp::bench::Median(autoMeans) / 1000);
  std::printf("idle frame median     %8.4f ms, mean %8.4f ms\n", s.bMedian / 1000,
              pp::bench::Median(idleMeans) / 1000);
  std::printf("autoplay / idle     %8.2f (quartiles %.2f-%.2f, min %.2f, max %.2f)  target <= 6\n",
              s.median, s.p25, s.p75, s.min, s.max);
  std::printf("bot's share         %8.1f %% of the autoplay frames                 target < 10\n",
              botShare);
  std::printf("targets: %s\n", s.median <= 6 && botShare < 10 ? "met" : "NOT met");
  return 0;
}
