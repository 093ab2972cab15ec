// board_bench: opens the leaderboard of the game scene against a local pulp-scores holding four
// full tiers (ROWS players each, every one with an avatar picture to download), with frames
// paced at 60 per second as in the window. Reports the time until every row and every avatar is
// shown, the frame costs while it fills (the worst must stay under 16 ms: pictures are decoded
// and cropped off the frame), and the memory the screen adds.
//   board_bench [--rows N] [--picture SIDE] [--draw] [--assets DIR]
// --draw also draws every frame with the software renderer (450 x 800) and counts it; --assets
// takes the content from DIR instead of the repository's.
#include <spawn.h>
#include <stb/stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/engine_host.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "ranking/lead_board.h"
#include "state/modules.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Options {
  int rows = 100;
  int picture = 256;  // side of each avatar JPEG on the server
  bool draw = false;
  std::string assets;
};

// Returns false for an unknown option, for a value option that comes last without its value, and
// for sizes out of range. A number that atoi can't read becomes 0, which the range check then
// rejects.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--draw") {
      o.draw = true;
    } else if (a == "--rows" && i + 1 < argc) {
      o.rows = std::atoi(argv[++i]);
    } else if (a == "--picture" && i + 1 < argc) {
      o.picture = std::atoi(argv[++i]);
    } else if (a == "--assets" && i + 1 < argc) {
      o.assets = argv[++i];
    } else {
      return false;
    }
  }
  return o.rows >= 1 && o.rows <= 1000 && o.picture >= 8;
}

// Resident and peak resident memory of this process, in MB.
double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The field is given with its colon and must start the line. atof skips the blanks after it and
  // stops at the unit, so 2048 kB gives 2.0. A field that isn't found gives 0.
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
  return 0;
}

// A pulp-scores process on a free loopback port, stopped on destruction.
class ScoreServer {
 public:
  explicit ScoreServer(const fs::path& data) {
    const fs::path portFile = data / "port";
    // Port 0 lets the system pick a free port, which the server then reports through the port
    // file.
    std::vector<std::string> args = {PP_SCORES_BIN,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--port-file",
                                     portFile.string(),
                                     "--data-dir",
                                     data.string(),
                                     "--access-log",
                                     "off",
                                     "--post-rate",
                                     "0"};
    // The pointers lead into the strings of `args`, so `args` must not change before the spawn.
    // The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, PP_SCORES_BIN, nullptr, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "cannot start %s\n", PP_SCORES_BIN);
      std::exit(1);
    }
    // Waits up to 5 s (500 tries of 10 ms). While the file is absent or still empty the read fails
    // and leaves the port at 0, so the loop tries again.
    for (int i = 0; i < 500 && port_ == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream(portFile) >> port_;
    }
    if (port_ == 0) {
      std::fprintf(stderr, "the score server did not start\n");
      std::exit(1);
    }
  }
  ~ScoreServer() {
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting after the signal reaps the process and makes sure that it no longer uses its data
    // folder when main deletes it.
    waitpid(pid_, &status, 0);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Posts every player, a few dozen at a time, and writes each one's avatar picture.
void Seed(const ScoreServer& server, const fs::path& avatars, const Options& o) {
  fs::create_directories(avatars);
  std::vector<unsigned char> pixels(static_cast<size_t>(o.picture) * o.picture * 3);
  pp::HttpClient http;
  std::vector<std::shared_ptr<pp::HttpRequest>> posts;
  const int bases[] = {1000, 500, 100, 0};
  for (int tier = 0; tier < 4; ++tier) {
    for (int i = 0; i < o.rows; ++i) {
      const std::string id = "bench" + std::to_string(tier) + "x" + std::to_string(i);
      // The pattern shifts with the player's index, so neighbouring rows get different pictures.
      // The modulus keeps each value between 0 and 250.
      for (size_t p = 0; p < pixels.size(); ++p)
        pixels[p] = static_cast<unsigned char>((p * 7 + static_cast<size_t>(i) * 31) % 251);
      stbi_write_jpg((avatars / (id + ".jpg")).c_str(), o.picture, o.picture, 3, pixels.data(), 85);
      // With 100 rows the tiers get levels 1000-1099, 500-599, 100-199 and 0-99. The last tier
      // wraps at 100 so that more rows don't lift it into the levels of the tier above.
      const int level = bases[tier] + (tier == 3 ? i % 100 : i);
      posts.push_back(http.Post(server.base() + "/Harrowmoor/Kestrelpaw/PostScore.php",
                                {{"idDevice", id},
                                 {"name", "Player " + std::to_string(tier * o.rows + i)},
                                 {"score", std::to_string(level)},
                                 {"weapon", std::to_string(i % 10)},
                                 {"indexAvatar", "0"}}));
      while (http.inFlight() > 32) http.Poll();
    }
  }
  while (http.inFlight() > 0) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (const auto& p : posts)
    if (p->text() != "Done") {
      std::fprintf(stderr, "a seed post failed: %s\n", p->error().c_str());
      std::exit(1);
    }
}

int RowsShown(pp::LeadBoard& board) {
  int rows = 0;
  for (pp::GameObject* list : {board.listScoreA.get(), board.listScoreB.get(),
                               board.listScoreC.get(), board.listScoreD.get()})
    for (int i = 1; list && i < list->transform().childCount(); ++i) {
      pp::GameObject* row = list->transform().GetChild(i)->gameObject();
      rows += row->activeSelf() && !row->isDestroyed();
    }
  return rows;
}

int AvatarsShown(const pp::LeadBoard& board) {
  int shown = 0;
  for (const auto* list : {&board.listAvatarPlayerA, &board.listAvatarPlayerB,
                           &board.listAvatarPlayerC, &board.listAvatarPlayerD})
    for (const auto& t : *list) shown += t != nullptr;
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: board_bench [--rows N] [--picture SIDE] [--draw] [--assets DIR]\n");
    return 2;
  }
  // The process id in the name keeps runs at the same time apart. Whatever an earlier process with
  // the same id left there is removed first.
  const fs::path dir = fs::temp_directory_path() / ("pp-board-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scores");
  int exitCode = 0;
  {
    // The inner block ends the host and then the server before the folder is removed below, as
    // both are given paths inside it.
    ScoreServer server(dir / "scores");
    Seed(server, dir / "scores" / "avatars", opt);

    pp::HostOptions ho = pp::HostOptions::Defaults();
    ho.dataDir = dir / "game";
    ho.seed = 1;
    ho.memoryStore = true;
    if (!opt.assets.empty()) ho.assetsDir = opt.assets;
    ho.settings = {{"scoreServer", server.base()}};
    pp::EngineHost host(ho);
    std::string error;
    if (!host.Boot(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    // Declared after the host, the renderer is destroyed before it, which is why the host has to
    // let go of it at the end of the block.
    std::unique_ptr<pp::OffscreenRenderer> screen;
    if (opt.draw) {
      screen = pp::OffscreenRenderer::Create(450, 800);
      host.SetRenderer(screen.get());
    }
    // The loop below reads the render time of each frame from this profile.
    host.world().SetProfiling(true);
    constexpr float kDt = 1.0f / 60.0f;
    const auto period = std::chrono::microseconds(16667);
    auto next = Clock::now();
    const auto paced = [&] {
      // The deadline moves on by a fixed period, not from the present time, so a late frame
      // shortens the next wait and the average rate holds.
      next += period;
      std::this_thread::sleep_until(next);
      host.Frame(kDt);
    };
    for (int i = 0; i < 120; ++i) paced();  // start-up and the own-rank widget's refresh
    pp::Modules::maxScoreGet = opt.rows;
    // Level 0, reached after every seeded player of tier D: the own entry is not among the rows.
    pp::PlayerPrefs::SetInt("LevCount", 0);
    auto* board = host.world().FindObjectOfType<pp::LeadBoard>(true);
    auto* button = host.world().FindBySceneId("leaderboardButton")->GetComponent<pp::Button>();
    // Read after the warm-up frames, so that the memory taken by start-up doesn't count as the
    // board's.
    const double rssBefore = StatusMb("VmRSS:");

    const int wantRows = 4 * opt.rows, wantAvatars = 4 * opt.rows;
    std::vector<double> frames;
    double worstLogic = 0, worstDraw = 0;
    // -1 means not reached yet. It is also what the report prints if the time runs out.
    double rowsAt = -1, avatarsAt = -1;
    // The clock starts before the click, so the times shown include the work that the click does
    // at once.
    const auto start = Clock::now();
    pp::UiSystem::Current()->ClickButton(*button);
    while (avatarsAt < 0 && Ms(Clock::now() - start) < 60000) {
      // The same pacing as `paced`, written out so that the sleep stays outside the measured cost.
      next += period;
      std::this_thread::sleep_until(next);
      const auto t0 = Clock::now();
      host.Frame(kDt);
      const double cost = Ms(Clock::now() - t0);
      frames.push_back(cost);
      const pp::FrameProfile& phase = host.world().lastFrameProfile();
      // The profile counts in microseconds and the costs here are in milliseconds. The worst logic
      // and the worst drawing may come from different frames, so they need not add up to the worst
      // frame.
      worstDraw = std::max(worstDraw, phase.render / 1000);
      worstLogic = std::max(worstLogic, cost - phase.render / 1000);
      // Each time is taken once, at the first frame that meets the goal. Avatars are looked at
      // only when all rows are there, so their time is never the earlier one, though one frame can
      // set both.
      if (rowsAt < 0 && RowsShown(*board) == wantRows) rowsAt = Ms(Clock::now() - start);
      if (rowsAt >= 0 && AvatarsShown(*board) == wantAvatars) avatarsAt = Ms(Clock::now() - start);
    }
    const double rssAfter = StatusMb("VmRSS:");
    // Once sorted, the last entry is the worst frame and the middle one the median. For an even
    // count that is the upper of the two middle frames: index 2 of 4.
    std::sort(frames.begin(), frames.end());
    const auto over = std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16; });
    std::printf("leaderboard: 4 tiers of %d rows, %d x %d JPEG avatars%s\n", opt.rows, opt.picture,
                opt.picture, opt.draw ? ", drawn offscreen" : "");
    std::printf("rows shown after     %8.0f ms (%d of %d)\n", rowsAt, RowsShown(*board), wantRows);
    std::printf("avatars shown after  %8.0f ms (%d of %d)\n", avatarsAt, AvatarsShown(*board),
                wantAvatars);
    std::printf(
        "frames while filling %8zu, median %.2f ms, worst %.2f ms (logic %.2f, drawing "
        "%.2f), over 16 ms: %ld\n",
        frames.size(), frames.empty() ? 0.0 : frames[frames.size() / 2],
        frames.empty() ? 0.0 : frames.back(), worstLogic, worstDraw, static_cast<long>(over));
    std::printf("memory added         %8.1f MB resident (%.1f -> %.1f MB)\n", rssAfter - rssBefore,
                rssBefore, rssAfter);
    if (avatarsAt < 0) {
      std::fprintf(stderr, "board_bench: the board did not fill within 60 s\n");
      exitCode = 1;
    }
    // Must come before the block ends, or the host would still point to a destroyed renderer while
    // it shuts down.
    host.SetRenderer(nullptr);
  }
  fs::remove_all(dir);
  return exitCode;
}
