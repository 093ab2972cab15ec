// game_bench: the bot plays a level headless, once per seed; reports game seconds simulated per
// wall second, the median and 99th-percentile frame cost, the cost split into phases, and peak
// memory. A run ends when the level is won, lost (the failed box) or out of time.
//   game_bench [--level N] [--seed N] [--runs R] [--max-seconds S]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
  return v[std::min(i, v.size() - 1)];
}

struct Options {
  int level = 1;
  uint64_t seed = 1;  // runs use seed, seed + 1, ...
  int runs = 5;
  double maxSeconds = 150;  // the level's time limit
};

enum class Outcome { Won, Lost, OutOfTime };

struct Frames {
  std::vector<double> frame, physics, logic, animation, rest;
  long count = 0;
  double wall = 0;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    if (a == "--level")
      o.level = std::atoi(argv[++i]);
    else if (a == "--seed")
      o.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--runs")
      o.runs = std::atoi(argv[++i]);
    else if (a == "--max-seconds")
      o.maxSeconds = std::atof(argv[++i]);
    else
      return false;
  }
  return o.level >= 1 && o.runs >= 1 && o.maxSeconds > 0;
}

// One level from a fresh data folder; frame costs are appended to `f`.
Outcome PlayLevel(const Options& opt, uint64_t seed, Frames& f) {
  namespace fs = std::filesystem;
  fs::path data = fs::temp_directory_path() /
                  ("pp-game-bench-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  pp::HostOptions ho = pp::HostOptions::Defaults();
  ho.dataDir = data;
  ho.seed = seed;
  ho.memoryStore = true;
  ho.extraComponents = {"AutoPlayer"};
  pp::EngineHost host(ho);
  std::string error;
  if (!host.Boot(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  host.world().SetProfiling(true);  // the phase split below
  // The level drives the bar step and the fruit kinds from the first container on.
  pp::PlayerPrefs::SetInt("LevCount", opt.level);

  constexpr float kDt = 1.0f / 60.0f;
  const long maxFrames = static_cast<long>(opt.maxSeconds * 60);
  Outcome outcome = Outcome::OutOfTime;
  auto start = Clock::now();
  for (long n = 0; n < maxFrames && outcome == Outcome::OutOfTime; ++n) {
    auto t0 = Clock::now();
    host.Frame(kDt);
    auto t1 = Clock::now();
    // The engine's own split of the frame, in microseconds.
    const pp::FrameProfile& phase = host.world().lastFrameProfile();
    f.frame.push_back(Ms(t1 - t0));
    f.physics.push_back(phase.physics / 1000);
    f.logic.push_back((phase.starts + phase.updates + phase.calls) / 1000);
    f.animation.push_back(phase.animation / 1000);
    f.rest.push_back((phase.input + phase.render + phase.endOfFrame) / 1000);
    ++f.count;
    if (host.world().Find("LevComp")) outcome = Outcome::Won;
    if (host.world().Find("GameOver")) outcome = Outcome::Lost;
  }
  f.wall += std::chrono::duration<double>(Clock::now() - start).count();
  std::error_code ec;
  fs::remove_all(data, ec);
  return outcome;
}

double Sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) {
    std::fprintf(stderr, "usage: game_bench [--level N] [--seed N] [--max-seconds S]\n");
    return 2;
  }
  Frames f;
  int outcomes[3] = {0, 0, 0};
  for (int r = 0; r < opt.runs; ++r)
    ++outcomes[static_cast<int>(PlayLevel(opt, opt.seed + static_cast<uint64_t>(r), f))];
  constexpr double kDt = 1.0 / 60.0;
  double game = static_cast<double>(f.count) * kDt;
  double total = Sum(f.frame);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);

  std::printf("level %d, %d runs from seed %llu: %d won, %d lost, %d out of time\n", opt.level,
              opt.runs, static_cast<unsigned long long>(opt.seed), outcomes[0], outcomes[1],
              outcomes[2]);
  std::printf("game time            %8.1f s in %ld frames\n", game, f.count);
  std::printf("speed                %8.0f game s per wall s\n", f.wall > 0 ? game / f.wall : 0.0);
  std::printf("frame cost median    %8.3f ms\n", Percentile(f.frame, 0.5));
  std::printf("frame cost p99       %8.3f ms\n", Percentile(f.frame, 0.99));
  std::printf("frame cost max       %8.3f ms\n", Percentile(f.frame, 1.0));
  std::printf(
      "share: game logic (starts, updates, delayed calls, routines) %5.1f %%, physics %5.1f %%, "
      "animation %5.1f %%, input+render+end of frame %5.1f %%\n",
      100 * Sum(f.logic) / total, 100 * Sum(f.physics) / total, 100 * Sum(f.animation) / total,
      100 * Sum(f.rest) / total);
  std::printf("peak resident memory %8.1f MB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
  return outcomes[0] > 0 ? 0 : 3;
}
