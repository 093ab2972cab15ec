// Start-up to the first frame and peak resident memory of `pulp-parade --headless --frames 1`,
// measured over several runs of the real binary.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Times seven child processes one after another and stops with status 1 at the first that fails,
// before any figures are printed.
int main(int argc, char** argv) {
  std::string binary = argc > 1 ? argv[1] : PP_GAME_BINARY;
  std::string scene = argc > 2 ? argv[2] : "scenes/game.json";
  auto dir = std::filesystem::temp_directory_path() / ("pp-startup-" + std::to_string(::getpid()));
  std::vector<double> ms;
  long peakKb = 0;
  for (int run = 0; run < 7; ++run) {
    // The clock starts before the fork and stops after the wait, so a time covers process
    // creation, exec and exit as well as the frame.
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
      execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "1", "--seed", "1",
            "--data-dir", dir.c_str(), "--scene", scene.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit skips the stdio flush and exit handlers inherited
      // from the parent, which sees 127 as a failed run.
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "%s exited with %d\n", binary.c_str(), WEXITSTATUS(status));
      return 1;
    }
    if (run > 0)
      ms.push_back(
          std::chrono::duration<double, std::milli>(t1 - t0).count());  // first run warms caches
    // Linux gives ru_maxrss in kilobytes; the first run counts here though its time is dropped.
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  std::filesystem::remove_all(dir);
  std::sort(ms.begin(), ms.end());
  // Six times remain, so index 3 is the upper of the middle two.
  std::printf("startup to first frame (%s): median %.1f ms, worst %.1f ms; peak RSS %.1f MB\n",
              scene.c_str(), ms[ms.size() / 2], ms.back(), peakKb / 1024.0);
  std::printf("targets: under 200 ms and under 60 MB\n");
  return 0;
}
