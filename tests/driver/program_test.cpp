// The game binary as a program: where it finds its data, --version, and wrong options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// These tests run the game binary through the shell, as a user or a package would, and check where
// it finds its content, where it writes its files, which shared libraries it loads and how it
// answers wrong options or a missing display. RunFromRoot is the common path: it sends both
// outputs to files in the test's temporary folder and reads them back once the program has ended.
// Each run overwrites those two files, so a result must be taken from the returned ProgramRun. The
// binary argument is plain shell text, which lets tests put environment settings or a wrapper
// program in front of it.
struct ProgramRun {
  int exitCode;
  std::string out, err;
};

// Runs `binary ARGS` from / so that nothing is found through the working folder.
ProgramRun RunFromRoot(const pp::test::TempDir& dir, const fs::path& binary,
                       const std::string& args) {
  // Only the child shell changes folder, the test process stays where it is. Relative paths in the
  // arguments would be looked up from the root, so callers pass absolute ones.
  const std::string cmd = "cd / && " + binary.string() + " " + args + " > " +
                          (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, pp::test::ReadFile(dir / "out.txt"),
          pp::test::ReadFile(dir / "err.txt")};
}

// A copy of the binary in PREFIX/games with its data in PREFIX/share/pulp-parade, as installed.
fs::path InstallCopy(const fs::path& prefix) {
  // ofstream, copy_file and the symlink calls need an existing parent folder, so the folders come
  // first.
  fs::create_directories(prefix / "games");
  fs::create_directories(prefix / "share" / "pulp-parade");
  // The binary is really copied, since a link could lead back to the build folder and its data.
  fs::copy_file(PP_GAME_BINARY, prefix / "games" / "pulp-parade");
  // The data folders are only linked, which spares copying them for each test.
  fs::create_directory_symlink(PP_ASSETS_DIR, prefix / "share" / "pulp-parade" / "assets");
  fs::create_directory_symlink(PP_ART_DIR, prefix / "share" / "pulp-parade" / "art");
  return prefix / "games" / "pulp-parade";
}

// The dash makes the game read its script from standard input, and /dev/null makes that script
// empty, so three frames run and the game ends. Options may still be added after this text,
// because the shell accepts a redirection anywhere in a command.
const char* kPlay = "--headless --frames 3 --script - < /dev/null";

// Window runs of a sanitizer build: the display libraries SDL loads (libdbus, the X11 and GL
// drivers) leave allocations behind that the leak checker would turn into exit status 1. The
// headless runs of every other test keep the leak check of the game's own code.
const char* kWindowEnv = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 ";

TEST(Program, ACopyFindsItsDataInTheInstallsShareFolderOrWhereTheOptionsSay) {
  pp::test::TempDir dir;
  const fs::path installed = InstallCopy(dir / "usr");
  // The spaces at both ends let this be joined to other options on either side.
  const std::string data = " --data-dir " + (dir / "data").string() + " ";
  std::ofstream(dir / "script.txt") << "get @LevelText.text\ncount SpriteRenderer\n";
  const std::string script = " --script " + (dir / "script.txt").string();

  ProgramRun run = RunFromRoot(dir, installed, "--headless --seed 1" + data + script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The level text comes from the scene, so seeing it proves that the assets were found.
  EXPECT_NE(run.out.find("LEVEL 1"), std::string::npos) << run.out;
  // The art folder is checked through the log, as a run without it could still answer the script.
  EXPECT_EQ(pp::test::ReadFile(dir / "data" / "pulp-parade.log").find("no art manifest"),
            std::string::npos);

  // Alone, a copy says where it looked and how to name the folders.
  fs::create_directories(dir / "alone");
  // This folder has no share folder beside it, so the search must fail.
  fs::copy_file(PP_GAME_BINARY, dir / "alone" / "pulp-parade");
  run = RunFromRoot(dir, dir / "alone" / "pulp-parade", std::string(kPlay) + data);
  EXPECT_EQ(run.exitCode, 1);
  // The place searched follows from the binary's own folder: for alone/pulp-parade it is the share
  // folder next to alone, just as games has share beside it.
  EXPECT_NE(run.err.find("no game content in " + (dir / "share").string()), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("--assets DIR"), std::string::npos) << run.err;

  // The same copy works once both folders are named, so only the content was lacking before.
  run = RunFromRoot(dir, dir / "alone" / "pulp-parade",
                    std::string("--assets ") + PP_ASSETS_DIR + " --art " + PP_ART_DIR +
                        " --headless --seed 1" + data + script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("LEVEL 1"), std::string::npos) << run.out;
}

// The libraries the dynamic loader reports loading while the game runs `args` (LD_DEBUG).
std::string LoadedLibraries(const pp::test::TempDir& dir, const fs::path& binary,
                            const std::string& args) {
  // The assignments stand before the binary and apply to it alone. The loader adds the process id
  // to the LD_DEBUG_OUTPUT name, so the reports are files called ld.PID.
  const ProgramRun run = RunFromRoot(
      dir, "LD_DEBUG=libs LD_DEBUG_OUTPUT=" + (dir / "ld").string() + " " + binary.string(), args);
  // Not an ASSERT, since that returns without a value and this function has to return a string.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string loaded;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    // rfind with position 0 looks only at the start, so this keeps names that begin with "ld." and
    // passes over out.txt and the rest.
    if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
    loaded += pp::test::ReadFile(entry.path());
    // Removed once read, so a later call in the same test does not count this run's libraries
    // again.
    fs::remove(entry.path());
  }
  return loaded;
}

TEST(Program, AHeadlessRunLoadsTheDrawingLibrariesOnlyWhenItDraws) {
  pp::test::TempDir dir;
  const std::string data = " --data-dir " + (dir / "data").string() + " --seed 1 ";
  const std::string bare = LoadedLibraries(dir, PP_GAME_BINARY, std::string(kPlay) + data);
  // The loop below checks that names are absent, which an empty report would pass too. libc is
  // loaded by each run, so finding it proves there was a report.
  ASSERT_NE(bare.find("libc.so"), std::string::npos) << "the loader's report was read";
  for (const char* drawing : {"libpp_render_sdl", "libSDL2", "libfontconfig", "libfreetype"})
    EXPECT_EQ(bare.find(drawing), std::string::npos) << drawing << " loaded headless";

  // A screenshot makes a headless run draw, so this script must bring in the rendering module.
  std::ofstream(dir / "shot.txt") << "frames 2\nscreenshot " << (dir / "shot.png").string() << "\n";
  const std::string shot = LoadedLibraries(
      dir, PP_GAME_BINARY, "--headless --script " + (dir / "shot.txt").string() + data);
  EXPECT_NE(shot.find("libpp_render_sdl.so"), std::string::npos);
  EXPECT_GT(fs::file_size(dir / "shot.png"), 1000u);

  // A copy without its modules plays, and a screenshot fails with the reason in the log.
  fs::create_directories(dir / "alone");
  fs::copy_file(PP_GAME_BINARY, dir / "alone" / "pulp-parade");
  // Naming the content folders leaves the module as the one thing this copy lacks.
  const std::string places = std::string(" --assets ") + PP_ASSETS_DIR + " --art " + PP_ART_DIR;
  // A separate data folder gives this run a log of its own, so the message found there cannot come
  // from the runs before.
  ProgramRun run = RunFromRoot(dir, dir / "alone" / "pulp-parade",
                               "--headless --script " + (dir / "shot.txt").string() + places +
                                   " --data-dir " + (dir / "alone-data").string());
  // The content loads and the frames run, but the screenshot command fails, and a failing script
  // command means status 1.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no offscreen renderer"), std::string::npos) << run.err;
  const std::string log = pp::test::ReadFile(dir / "alone-data" / "pulp-parade.log");
  EXPECT_NE(log.find("render: module libpp_render_sdl.so not found"), std::string::npos) << log;
}

TEST(Program, VersionAndWrongOptionsAnswerInAFewLines) {
  pp::test::TempDir dir;
  ProgramRun run = RunFromRoot(dir, PP_GAME_BINARY, "--version");
  EXPECT_EQ(run.exitCode, 0);
  // The position 0 makes this a test of how the line begins.
  EXPECT_EQ(run.out.rfind("pulp-parade ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find(" (commit "), std::string::npos) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;

  // One case each for an unknown option, a value of the wrong kind and a value left out.
  for (const char* wrong : {"--no-such-option", "--frames ten", "--seed"}) {
    run = RunFromRoot(dir, PP_GAME_BINARY, wrong);
    EXPECT_EQ(run.exitCode, 2) << wrong;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2)
        << wrong << ": the wrong line and where the help is, not the help\n"
        << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    // --headless stands for the list of options here: if it shows up, the whole help was printed.
    EXPECT_EQ(run.err.find("--headless"), std::string::npos) << run.err;
  }
}

TEST(Program, FilesGoWhereTheXdgBaseDirectoriesSayOrAllInTheDataFolder) {
  pp::test::TempDir dir;
  const fs::path home = dir / "home", config = dir / "config";
  fs::create_directories(config / "pulp-parade");
  // A setting of the wrong kind is logged with its file: the file was read.
  std::ofstream(config / "pulp-parade" / "config.json") << R"({"ads": {"videoReady": "yes"}})";
  // With the two variables unset, the data and state folders fall back to .local/share and
  // .local/state under HOME. XDG_CONFIG_HOME is set to a folder outside home, so one run covers
  // both the defaults and a chosen place.
  const std::string env = "env -u XDG_DATA_HOME -u XDG_STATE_HOME HOME=" + home.string() +
                          " XDG_CONFIG_HOME=" + config.string() + " ";
  ProgramRun run = RunFromRoot(dir, env + PP_GAME_BINARY, kPlay);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path data = home / ".local" / "share" / "pulp-parade";
  const fs::path state = home / ".local" / "state" / "pulp-parade";
  EXPECT_TRUE(fs::exists(data / "prefs.db"));
  EXPECT_TRUE(fs::exists(data / "device_token"));
  EXPECT_TRUE(fs::exists(state / "services.jsonl"));
  // Saved data and logs are kept apart: these checks catch a file written to the wrong one of the
  // two folders.
  EXPECT_FALSE(fs::exists(data / "services.jsonl"));
  EXPECT_FALSE(fs::exists(data / "pulp-parade.log"));
  const std::string log = pp::test::ReadFile(state / "pulp-parade.log");
  // The wrong setting is logged with the file's full path, which proves that this config.json was
  // read.
  EXPECT_NE(log.find((config / "pulp-parade" / "config.json").string()), std::string::npos) << log;

  // --data-dir keeps everything in one folder, its own config.json included.
  const fs::path one = dir / "one";
  fs::create_directories(one);
  std::ofstream(one / "config.json") << R"({"social": {"loggedIn": 1}})";
  // The XDG variables are still in env, so --data-dir has to win over them.
  run = RunFromRoot(dir, env + PP_GAME_BINARY, std::string(kPlay) + " --data-dir " + one.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* file : {"prefs.db", "services.jsonl", "pulp-parade.log"})
    EXPECT_TRUE(fs::exists(one / file)) << file;
  EXPECT_NE(pp::test::ReadFile(one / "pulp-parade.log").find((one / "config.json").string()),
            std::string::npos);
}

TEST(Program, UnderXvfbTheWindowOpensWhereItWasLeftAndKeepsItsFullscreenState) {
  if (std::system("command -v xvfb-run > /dev/null") != 0) GTEST_SKIP() << "xvfb-run missing";
  pp::test::TempDir dir;
  const fs::path data = dir / "data";
  fs::create_directories(data);
  // The option -a lets xvfb-run pick a free display number, so tests can run at the same time. The
  // dummy audio driver spares the need for a sound device.
  const std::string run = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' ") + kWindowEnv +
                          "SDL_AUDIODRIVER=dummy " + PP_GAME_BINARY;
  const std::string options = "--frames 10 --data-dir " + data.string();
  struct Case {
    // The window.json that the game finds at its start, as if an earlier run had left it.
    const char* left;
    bool fullscreen;
    int width, height;
  } cases[] = {
      {R"({"width": 520, "height": 760, "fullscreen": false, "note": 1})", false, 520, 760},
      {R"({"width": 520, "height": 760, "fullscreen": true, "note": 1})", true, 520, 760},
  };
  for (const Case& c : cases) {
    std::ofstream(data / "window.json") << c.left;
    const ProgramRun game = RunFromRoot(dir, run, options);
    ASSERT_EQ(game.exitCode, 0) << game.err;
    // The last argument turns exceptions off: broken text gives a discarded value, which the
    // is_object check below then reports together with the file's content.
    const nlohmann::json kept =
        nlohmann::json::parse(pp::test::ReadFile(data / "window.json"), nullptr, false);
    ASSERT_TRUE(kept.is_object()) << pp::test::ReadFile(data / "window.json");
    // The game does not keep this extra key, so its absence proves that the file was written anew
    // and is not just the one put there above.
    EXPECT_FALSE(kept.contains("note")) << "written again by the game: " << kept.dump();
    // The place is required only of a window that was not fullscreen.
    if (!c.fullscreen) {
      EXPECT_TRUE(kept.contains("x")) << "the window's place " << kept.dump();
    }
    // The fallback is the opposite of the expected value, so a missing key fails instead of
    // passing by chance.
    EXPECT_EQ(kept.value("fullscreen", !c.fullscreen), c.fullscreen) << kept.dump();
    // In the fullscreen case this must still be 520, not the screen's 1280, or the window would
    // come back at the wrong size.
    EXPECT_EQ(kept.value("width", 0), c.width) << "the windowed size stays " << kept.dump();
    EXPECT_EQ(kept.value("height", 0), c.height) << kept.dump();
    EXPECT_EQ(pp::test::ReadFile(data / "pulp-parade.log").find("no icon"), std::string::npos);
  }
}

TEST(Program, ADisplayThatCannotBeOpenedEndsTheGameAtOnceWithStatus2) {
  pp::test::TempDir dir;
  // An X server listens on a socket of this name, so its presence means that display 99 may really
  // be open.
  if (fs::exists("/tmp/.X11-unix/X99")) GTEST_SKIP() << "display :99 exists on this machine";
  auto timed = [&](const std::string& binary, const std::string& args) {
    // The steady clock does not jump when the system time is set, so the difference is real
    // running time.
    const auto began = std::chrono::steady_clock::now();
    ProgramRun run = RunFromRoot(dir, binary, args);
    return std::pair{
        run, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count()};
  };
  // What merely starting the program costs on this machine now (a sanitizer build under load
  // is slow): the missing display may add at most 2 s to it.
  const double start = timed(PP_GAME_BINARY, "--version").second;
  // `timeout` ends a game that would wait for ever with no window (status 124).
  const auto [run, seconds] =
      timed(std::string(kWindowEnv) + "DISPLAY=:99 timeout 10 " + PP_GAME_BINARY,
            "--data-dir " + (dir / "data").string());
  // Status 2 comes from the game itself. A game that hung would be ended by timeout with 124 and
  // fail here.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  // If --version takes 0.5 s, the run without a display must end in under 2.5 s.
  EXPECT_LT(seconds - start, 2.0) << "starting alone took " << start << " s";
  EXPECT_NE(run.err.find("no window could be opened on the display :99"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

// make run checks the display before it installs or builds anything: unset, or named but with
// nothing listening there.
TEST(Program, MakeRunSaysAtOnceThatThereIsNoDisplayToOpen) {
  pp::test::TempDir dir;
  if (fs::exists("/tmp/.X11-unix/X99")) GTEST_SKIP() << "display :99 exists on this machine";
  // The scripts folder lies beside the assets folder, so its path is derived from that one.
  const std::string script = (fs::path(PP_ASSETS_DIR).parent_path() / "scripts" / "run-game.sh");
  struct Case {
    const char* env;
    const char* says;
  } cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY", "No display found"},
      {"env -u WAYLAND_DISPLAY DISPLAY=:99", "DISPLAY=:99"},
      {"env DISPLAY=:99 WAYLAND_DISPLAY=wayland-nowhere XDG_RUNTIME_DIR=/nonexistent",
       "cannot be opened"},
  };
  for (const Case& c : cases) {
    // The script is handed to bash as an argument, so it needs no execute permission. Its messages
    // are read from standard output, unlike those of the game.
    const ProgramRun run =
        RunFromRoot(dir, std::string(c.env) + " bash", script + " --check-display");
    EXPECT_EQ(run.exitCode, 1) << c.env;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.env << ": " << run.out;
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
  }
}

}  // namespace
