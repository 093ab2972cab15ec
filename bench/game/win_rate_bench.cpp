// win_rate_bench: how often a level is won at first try, per level and per player. For each
// player (the aiming bot and the scripted new player) and each level, one headless run per seed
// from a fresh data folder at that level: won when the level-complete box shows, lost at the
// first failed box (a revive is not a win), else out of time. Prints one table row per level.
// Runs go on in parallel processes, one per player and level.
//   win_rate_bench [--levels N] [--seeds N] [--seed FIRST] [--jobs N]
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"

namespace {

struct Options {
  int levels = 10;
  int seeds = 10;
  uint64_t firstSeed = 1;
  int jobs = 4;
  double maxSeconds = 400;  // a level's time limit and the boxes before it, with room to spare
};

const char* const kPlayers[] = {"AutoPlayer", "NovicePlayer"};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    if (a == "--levels")
      o.levels = std::atoi(argv[++i]);
    else if (a == "--seeds")
      o.seeds = std::atoi(argv[++i]);
    else if (a == "--seed")
      o.firstSeed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--jobs")
      o.jobs = std::atoi(argv[++i]);
    else
      return false;
  }
  return o.levels >= 1 && o.seeds >= 1 && o.seeds <= 250 && o.jobs >= 1;
}

// One try at `level` with `player`: true when it is won before any failed box.
bool Won(const char* player, int level, uint64_t seed, const Options& opt) {
  namespace fs = std::filesystem;
  fs::path data = fs::temp_directory_path() /
                  ("pp-win-rate-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  pp::HostOptions ho = pp::HostOptions::Defaults();
  ho.dataDir = data;
  ho.seed = seed;
  ho.memoryStore = true;
  ho.extraComponents = {player};
  pp::EngineHost host(ho);
  std::string error;
  if (!host.Boot(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(255);
  }
  // The level drives the bar step, the fruit kinds and the wheels from the first container on.
  pp::PlayerPrefs::SetInt("LevCount", level);
  const long maxFrames = static_cast<long>(opt.maxSeconds * 60);
  bool won = false;
  for (long n = 0; n < maxFrames; ++n) {
    host.Frame(1.0f / 60.0f);
    if (host.world().Find("LevComp")) {
      won = true;
      break;
    }
    if (host.world().Find("GameOver")) break;
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  return won;
}

struct Job {
  int player, level;
  pid_t pid = -1;
  int wins = -1;
};

// Runs every seed of one player and level in a child process, whose exit status is the wins.
pid_t Start(const Job& job, const Options& opt) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The game's own lines would bury the table.
  if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
    ::_exit(255);
  int wins = 0;
  for (int s = 0; s < opt.seeds; ++s)
    wins += Won(kPlayers[job.player], job.level, opt.firstSeed + static_cast<uint64_t>(s), opt);
  std::fflush(nullptr);
  ::_exit(wins);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: win_rate_bench [--levels N] [--seeds N (1-250)] [--seed FIRST] "
                 "[--jobs N]\n");
    return 2;
  }
  std::vector<Job> jobs;
  for (int level = 1; level <= opt.levels; ++level)
    for (int p = 0; p < 2; ++p) jobs.push_back({p, level});
  size_t next = 0;
  int running = 0;
  bool failed = false;
  while (next < jobs.size() || running > 0) {
    while (running < opt.jobs && next < jobs.size()) {
      jobs[next].pid = Start(jobs[next], opt);
      if (jobs[next].pid < 0) {
        std::perror("fork");
        return 1;
      }
      ++next;
      ++running;
    }
    int status = 0;
    pid_t done = ::wait(&status);
    if (done < 0) break;
    --running;
    for (Job& job : jobs)
      if (job.pid == done) {
        job.wins = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (job.wins < 0 || job.wins > opt.seeds) failed = true;
      }
  }
  std::printf("first-try wins out of %d seeds from seed %llu\n", opt.seeds,
              static_cast<unsigned long long>(opt.firstSeed));
  std::printf("level   bot  novice\n");
  for (int level = 1; level <= opt.levels; ++level)
    std::printf("%5d %5d %7d\n", level, jobs[2 * (level - 1)].wins, jobs[2 * (level - 1) + 1].wins);
  if (failed) std::fprintf(stderr, "win_rate_bench: a run failed (shown as -1)\n");
  return failed ? 1 : 0;
}
