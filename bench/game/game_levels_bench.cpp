// game_levels_bench: the bot plays level after level headless from a fresh data folder, going on
// through the level-end boxes as a player does, until N levels have been played (won, given up
// or left). Reports levels won, game seconds per wall second, the median and 99th-percentile
// frame cost, resident memory after the first and the last level (a leak across levels shows
// as growth), and how many levels were won when the bot first held a bought knife. With
// --win-pay off a won level pays nothing, so the knife comes from the drinks' coins alone.
//   game_levels_bench [--levels N] [--seed N] [--max-hours H] [--win-pay on|off]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "economy/level_reward.h"
#include "platform/components/animator.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
  return v[std::min(i, v.size() - 1)];
}

// A field of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == std::string(field) + ":") {
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// The camera's animator, whose "Playable" is 1 while a level is in play.
pp::Animator* CameraAnimator(pp::World& world) {
  for (auto& o : world.objects())
    if (o->CompareTag("MainCamera") && o->activeInHierarchy())
      if (auto* animator = o->GetComponent<pp::Animator>()) return animator;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int levels = 50;
  uint64_t seed = 1;
  double maxHours = 6;  // of game time; a bot stuck on one level stops here
  bool winPay = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--levels")
      levels = std::atoi(argv[i + 1]);
    else if (a == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (a == "--max-hours")
      maxHours = std::atof(argv[i + 1]);
    else if (a == "--win-pay" &&
             (std::string(argv[i + 1]) == "on" || std::string(argv[i + 1]) == "off"))
      winPay = std::string(argv[i + 1]) == "on";
    else
      levels = 0;
  }
  if (levels < 1 || argc % 2 == 0) {
    std::fprintf(stderr,
                 "usage: game_levels_bench [--levels N] [--seed N] [--max-hours H] "
                 "[--win-pay on|off]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path data =
      fs::temp_directory_path() / ("pp-levels-bench-" + std::to_string(::getpid()));
  fs::remove_all(data);
  pp::HostOptions ho = pp::HostOptions::Defaults();
  ho.dataDir = data;
  ho.seed = seed;
  ho.extraComponents = {"AutoPlayer"};
  pp::EngineHost host(ho);
  std::string error;
  if (!host.Boot(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  constexpr float kDt = 1.0f / 60.0f;
  const long maxFrames = static_cast<long>(maxHours * 3600 * 60);
  std::vector<double> cost;
  cost.reserve(1 << 20);
  int played = 0, startLevel = pp::PlayerPrefs::GetInt("LevCount", 1);
  double rssFirst = 0, rssLast = 0;
  int wasPlayable = 0;
  long n = 0;
  pp::Animator* camera = CameraAnimator(host.world());
  if (!camera) {
    std::fprintf(stderr, "the scene has no camera animator\n");
    return 1;
  }
  if (!winPay) {
    auto* reward = host.world().FindObjectOfType<pp::LevelReward>(true);
    if (!reward) {
      std::fprintf(stderr, "the scene has no LevelReward\n");
      return 1;
    }
    reward->coinBase = 0;
    reward->levelsPerCoin = 0;
  }
  int winsToFirstKnife = -1;  // levels won when a level ended with a bought knife held
  const auto start = Clock::now();
  for (; n < maxFrames && played < levels; ++n) {
    const auto t0 = Clock::now();
    host.Frame(kDt);
    cost.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    const int playable = camera->GetInteger("Playable");
    if (wasPlayable == 1 && playable == 0) {
      if (++played == 1) rssFirst = StatusMb("VmRSS");
      if (winsToFirstKnife < 0 && pp::PlayerPrefs::GetInt("KnifeSel", 0) != 0)
        winsToFirstKnife = pp::PlayerPrefs::GetInt("LevCount", 1) - startLevel;
    }
    wasPlayable = playable;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  rssLast = StatusMb("VmRSS");
  const double game = static_cast<double>(n) * kDt;
  const int reached = pp::PlayerPrefs::GetInt("LevCount", 1);
  std::printf("levels played        %8d (won %d: level %d to %d)\n", played, reached - startLevel,
              startLevel, reached);
  std::printf("game time            %8.1f s in %ld frames\n", game, n);
  if (winsToFirstKnife >= 0)
    std::printf("first knife bought   %8d levels won (wins pay %s)\n", winsToFirstKnife,
                winPay ? "coins" : "nothing");
  else
    std::printf("first knife bought   %8s (wins pay %s)\n", "never", winPay ? "coins" : "nothing");
  std::printf("speed                %8.0f game s per wall s\n", wall > 0 ? game / wall : 0.0);
  std::printf("frame cost median    %8.3f ms\n", Percentile(cost, 0.5));
  std::printf("frame cost p99       %8.3f ms\n", Percentile(cost, 0.99));
  std::printf("resident after level 1      %8.1f MB\n", rssFirst);
  std::printf("resident after level %-4d   %8.1f MB (growth %+.1f MB)\n", played, rssLast,
              rssLast - rssFirst);
  std::printf("peak resident               %8.1f MB\n", StatusMb("VmHWM"));
  std::error_code ec;
  fs::remove_all(data, ec);
  return played == levels ? 0 : 3;
}
