// The headless driver, through the real game binary on the demo scene.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/file_text.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the game binary as a child process and checks what comes back: JSON answers on
// standard output, messages on standard error and the exit status. The fixture gives every test
// its own temporary folder for the script, the game's data and the captured output. Drive writes
// the script, runs the game to its end and parses the output into a DriverRun. Tests of options
// and scene files build their own shell command instead and look at the status and the error text.
// The data folder lives as long as the test, so a second Drive in one test starts with what the
// first one saved.
struct DriverRun {
  // -1 when the process that std::system started did not exit normally.
  int exitCode;
  // One parsed object for each output line, in script order. Commands such as set, tap, wait and
  // click print nothing, so an index counts answers, not script lines.
  std::vector<nlohmann::json> lines;
  std::string err;
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart, and the test name does the
    // same within one process.
    dir = fs::temp_directory_path() /
          ("pp-driver-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are used again, so an old folder of the same name could bring in saved
    // preferences. Removing a path that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // GoogleTest also calls this after a failed ASSERT, so the folder goes in either case.
  void TearDown() override { fs::remove_all(dir); }

  // `extra` goes into the command line unquoted, so the shell splits it into separate options. The
  // seed is fixed at 7, which makes two calls with the same script comparable. A failing game is
  // not an error here: the caller checks exitCode, since many tests want the failure.
  DriverRun Drive(const std::string& script, const std::string& extra = "") {
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the game starts.
    std::ofstream(dir / "script.txt") << script;
    std::string cmd =
        std::string(PP_GAME_BINARY) + " --headless --seed 7 --scene scenes/demo.json --data-dir " +
        (dir / "data").string() + " " + extra + " --script " + (dir / "script.txt").string() +
        " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    // The result is a wait status, not an exit code, so it has to go through the WIFEXITED and
    // WEXITSTATUS macros.
    int status = std::system(cmd.c_str());
    DriverRun r{
        WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, pp::test::ReadFile(dir / "err.txt")};
    std::istringstream out(pp::test::ReadFile(dir / "out.txt"));
    // json::parse throws on a line that is not JSON, an empty one included, so stray output from
    // the game fails the test.
    for (std::string line; std::getline(out, line);) r.lines.push_back(nlohmann::json::parse(line));
    return r;
  }
  fs::path dir;
};

// The script gives 15 answers. The tap brings thrown and hits to 1, and the click on the button
// brings the label to HITS 2. ResetCount then answers null and the next read of hits gives 0.
TEST_F(DriverTest, CommandsReadWriteCallCountClickAndAdvanceTime) {
  DriverRun r = Drive(
      "get DemoThrower.thrown\n"
      "set DemoThrower.force 1000\n"
      "get DemoThrower.force\n"
      "tap\n"
      "wait 1.5\n"
      "get DemoThrower.thrown\n"
      "get DemoTriggerCounter.hits\n"
      "click @ThrowButton\n"
      "wait 1.5\n"
      "get DemoTriggerCounter.label.text\n"
      "get @Hits.text\n"
      "call DemoTriggerCounter.ResetCount\n"
      "get DemoTriggerCounter.hits\n"
      "count Rigidbody2D\n"
      "get @Wheel.child.0.name\n"
      "get @Wheel.childCount\n"
      "get DemoThrower.projectile\n"
      "set prefs.LevCount 30\n"
      "set prefs.yourName \"Zoë M\"\n"
      "get prefs.LevCount\n"
      "get prefs.yourName\n"
      "get prefs.absent\n");
  // An ASSERT, because the lines are indexed below and a script that stopped early would leave too
  // few of them.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<nlohmann::json> values;
  // operator[] on a non-const object adds a null for a missing key, so an answer without a value
  // counts as null here.
  for (auto& l : r.lines) values.push_back(l["value"]);
  nlohmann::json expected = nlohmann::json::parse(
      R"([0, 1000.0, 1, 1, "HITS 2", "HITS 2", null, 0, 7, "Body0", 4, "Projectile", 30, "Zoë M", null])");
  // Comparing the whole list also checks the number of answers. The JSON library compares numbers
  // by value, so 1000 and 1000.0 are equal.
  EXPECT_EQ(nlohmann::json(values), expected);
  EXPECT_EQ(r.lines[0]["get"], "DemoThrower.thrown");
  EXPECT_EQ(r.lines[6]["call"], "DemoTriggerCounter.ResetCount");
  EXPECT_EQ(r.lines[7]["get"], "DemoTriggerCounter.hits");
}

// Without a box up the tap key is a tap on the play area (the boxes: economy's tap key test).
TEST_F(DriverTest, TheTapKeyWithNoBoxUpTapsThePlayArea) {
  // The wait lets the throw happen before the count is read. The last command is wrong on purpose,
  // so one run covers both the working key and its refused argument.
  DriverRun r = Drive("enter\nwait 1.5\nget DemoThrower.thrown\nenter now\n");
  EXPECT_NE(r.exitCode, 0);
  // The answer given before the failing command is still printed, so exactly one line is left to
  // read.
  ASSERT_EQ(r.lines.size(), 1u) << r.err;
  EXPECT_EQ(r.lines[0]["value"], 1);
  EXPECT_NE(r.err.find("enter takes no argument"), std::string::npos) << r.err;
}

TEST_F(DriverTest, UnknownNamesFailWithAMessageNamingThem) {
  struct Case {
    const char* line;
    // Text that the error message must contain: mostly the unknown name itself, for the click the
    // reason.
    const char* named;
  } cases[] = {
      {"jump", "jump"},
      {"get NoSuchType.x", "NoSuchType"},
      {"get DemoThrower.nofield", "nofield"},
      {"call DemoThrower.Nope", "DemoThrower.Nope"},
      {"set DemoThrower.force \"fast\"", "force"},
      {"frames many", "frames"},
      {"click @Wheel", "no button"},
      {"count Ghost", "Ghost"},
  };
  for (const Case& c : cases) {
    // The bad command stands between two equal reads. The first shows that the driver was working,
    // and the second would add a line if the driver went on.
    DriverRun r =
        Drive(std::string("get DemoThrower.thrown\n") + c.line + "\nget DemoThrower.thrown\n");
    EXPECT_NE(r.exitCode, 0) << c.line;
    EXPECT_EQ(r.lines.size(), 1u) << c.line;  // the driver stops at the failing command
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.line << " -> " << r.err;
  }
}

// The cases lie outside the limits, some only just: 86400.5 seconds against 86400, 5184001 frames
// against 5184000. 99999999999999999999 does not even fit in 64 bits, so reading the number must
// notice the overflow too. 1e300 fits a double but not a float, whose largest value is about
// 3.4e38.
TEST_F(DriverTest, NumbersPastTheirRangeAreRefusedNeverCutOrRunForEver) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"wait inf", "wait needs seconds from 0 to 86400, got 'inf'"},
      {"wait nan", "wait needs seconds"},
      {"wait -1", "wait needs seconds"},
      {"wait 86400.5", "wait needs seconds"},
      {"frames 5184001", "frames 5184001 is out of range (from 0 to 5184000)"},
      {"frames 99999999999999999999", "is out of range"},
      {"frames -1", "frames -1 is out of range"},
      {"frames 1.5", "frames needs a whole number"},
      {"set prefs.x 99999999999",
       "set prefs.x: 99999999999 is out of range (from -2147483648 to 2147483647)"},
      {"set prefs.x -2147483649", "is out of range"},
      {"set DemoThrower.thrown 99999999999", "99999999999 is out of range"},
      {"set DemoThrower.thrown 99999999999999999999", "is out of range"},
      {"set DemoThrower.force 1e300", "out of the range of a float"},
  };
  for (const auto& c : cases) {
    DriverRun r = Drive(std::string("get DemoThrower.thrown\n") + c.line + "\nget prefs.x\n");
    // A failing script command ends the game with 1, while a wrong option ends it with 2.
    EXPECT_EQ(r.exitCode, 1) << c.line;
    EXPECT_EQ(r.lines.size(), 1u) << c.line;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.line << " -> " << r.err;
  }
  // The two ends of the int range are themselves valid and must come back unchanged.
  DriverRun r =
      Drive("set prefs.x 2147483647\nset prefs.y -2147483648\nget prefs.x\nget prefs.y\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.lines[0]["value"], 2147483647);
  // The LL suffix makes the literal 64 bits wide before the minus sign is applied, since
  // 2147483648 does not fit in an int.
  EXPECT_EQ(r.lines[1]["value"], -2147483648LL);
}

// 18446744073709551616 is 2 to the power of 64, one more than the largest seed. Hexadecimal is
// refused as well, so 0x10 is not read as 0 or 16.
TEST_F(DriverTest, OptionsPastTheirRangeAreRefusedWithAClearError) {
  std::string base = std::string(PP_GAME_BINARY) +
                     " --headless --scene scenes/demo.json --data-dir " + (dir / "data").string();
  struct Case {
    const char* options;
    const char* error;
  } cases[] = {
      {"--frames 99999999999999999999", "--frames: 99999999999999999999 is out of range"},
      {"--frames -3", "--frames: -3 is out of range (from 0 to 9223372036854775807)"},
      {"--frames ten", "--frames: needs a whole number"},
      {"--seed 18446744073709551616", "--seed: 18446744073709551616 is out of range"},
      {"--seed -1", "--seed: -1 is out of range (from 0 to 18446744073709551615)"},
      {"--seed 0x10", "--seed: needs a whole number"},
      {"--score-server localhost:8088", "--score-server: needs an http:// or https:// address"},
      {"--date 2026-13-40", "--date: needs a real date"},
      {"--unknown", "--unknown"},
  };
  for (const auto& c : cases) {
    std::string cmd = base + " " + c.options + " > /dev/null 2> " + (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    // Status 2 sets a refused option apart from a script or scene that fails with 1.
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.options;
    std::string err = pp::test::ReadFile(dir / "err.txt");
    EXPECT_NE(err.find(c.error), std::string::npos) << c.options << " -> " << err;
  }
  // The largest seed is accepted, and --frames 2 lets the run end without a script.
  EXPECT_EQ(
      std::system((base + " --seed 18446744073709551615 --frames 2 > /dev/null 2>&1").c_str()), 0);
}

// A setting of the wrong type is no reason to stop: the script still gets its answer and the
// status stays 0, so the log is the one sign of the mistake.
TEST_F(DriverTest, WrongSettingsAreLoggedWithTheirPathAndTheGameRunsOn) {
  std::ofstream(dir / "config.json")
      << R"({"ads": {"videoReady": "yes"}, "social": {"loggedIn": 1}})";
  DriverRun r =
      Drive("frames 3\nget DemoThrower.thrown\n", "--config " + (dir / "config.json").string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.lines.size(), 1u);
  // Each message is the config file's path, a colon and the path of the value inside the file.
  for (const char* path :
       {"/ads/videoReady: expected true or false", "/social/loggedIn: expected true"})
    EXPECT_NE(r.err.find((dir / "config.json").string() + ": " + path), std::string::npos) << r.err;
}

TEST_F(DriverTest, ABadSceneIsRefusedWithTheFileAndPathOfTheValue) {
  // ofstream creates no folders, so the scene's folder has to exist before the loop writes into
  // it.
  fs::create_directories(dir / "assets" / "scenes");
  struct Case {
    const char* scene;
    const char* error;
  } cases[] = {
      {R"({"objects": [], "settings": {"physics": {"ignoreLayerCollisions": [[0, "x"]]}}})",
       "cannot load scenes/bad.json: settings.physics.ignoreLayerCollisions: item 0: expected a "
       "number"},
      {R"({"objects": [], "settings": {"physics": {"ignoreLayerCollisions": [[0, 40]]}}})",
       "item 0: 40 is out of range (from 0 to 31)"},
      {R"({"objects": [{"name": "A", "layer": "front"}]})", "scenes/bad.json/A.layer"},
  };
  for (const auto& c : cases) {
    // Opening the file cuts it to nothing first, so each case replaces the scene of the one
    // before.
    std::ofstream(dir / "assets" / "scenes" / "bad.json") << c.scene;
    std::string cmd = std::string(PP_GAME_BINARY) + " --headless --frames 1 --assets " +
                      (dir / "assets").string() + " --scene scenes/bad.json --data-dir " +
                      (dir / "data").string() + " > /dev/null 2> " + (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    // WEXITSTATUS means something only after a normal exit. Stopping here also keeps a crash from
    // being taken for a refusal.
    ASSERT_TRUE(WIFEXITED(status)) << "the game died of a signal on " << c.scene;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.scene;
    std::string err = pp::test::ReadFile(dir / "err.txt");
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

// Both runs write the same screenshot path, so the picture checked at the end is the second one.
// The answers are compared as whole lists, which covers rotation, position and hits together.
TEST_F(DriverTest, SameSeedSameRunAndScreenshots) {
  const std::string script =
      "tap\nwait 0.7\ntap\nwait 2\nget @Wheel.rotation\nget @Body2.position\nget "
      "DemoTriggerCounter.hits\n"
      "screenshot " +
      (dir / "shot.png").string() + "\n";
  DriverRun a = Drive(script);
  DriverRun b = Drive(script);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(nlohmann::json(a.lines), nlohmann::json(b.lines));
  ASSERT_TRUE(fs::exists(dir / "shot.png"));
  std::ifstream png(dir / "shot.png", std::ios::binary);
  // Zeroed, so a file shorter than 8 bytes leaves zeros here and fails the comparison below.
  char sig[8] = {};
  png.read(sig, 8);
  // The signature of a PNG file starts with a byte that is not a letter, and the letters PNG
  // follow at index 1 to 3.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(dir / "shot.png"), 10000u);
}

TEST_F(DriverTest, FramesOptionRunsAndExitsAndBadOptionsAreRefused) {
  std::string base = std::string(PP_GAME_BINARY) +
                     " --headless --scene scenes/demo.json --data-dir " + (dir / "data").string();
  // std::system gives 0 only for a normal exit with status 0, so no macro is needed here.
  EXPECT_EQ(std::system((base + " --frames 10 > /dev/null 2>&1").c_str()), 0);
  int bad = std::system((base + " --frames -3 > /dev/null 2>&1").c_str());
  EXPECT_NE(WEXITSTATUS(bad), 0);
  bad = std::system((base + " --date 2026-13-40 --frames 1 > /dev/null 2>&1").c_str());
  EXPECT_NE(WEXITSTATUS(bad), 0);
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
}

// Offline, the game scene's start-up posts reach no network: they fail at once, in the frame
// that sends them, so nothing waits on an answer.
TEST_F(DriverTest, OfflineRequestsFailAtOnceWithoutTheNetwork) {
  // No --scene is given, so the game starts its own default scene, the one that sends the posts.
  const std::string cmd = std::string(PP_GAME_BINARY) +
                          " --headless --offline --seed 3 --data-dir " + (dir / "data").string() +
                          " --frames 3 > /dev/null 2> " + (dir / "err.txt").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << pp::test::ReadFile(dir / "err.txt");
  const std::string err = pp::test::ReadFile(dir / "err.txt");
  // This shows that a request was tried. Without it, the check below would also pass in a run that
  // sent nothing.
  EXPECT_NE(err.find("no HTTP client to reach http://127.0.0.1:8088/"), std::string::npos) << err;
  EXPECT_EQ(err.find("net: "), std::string::npos) << "a request went out: " << err;
}

// The state digest follows the state: unchanged by reading, changed by a frame that moves
// something, and the same for two runs of one seed.
TEST_F(DriverTest, HashFollowsTheStateAndRepeatsForOneSeed) {
  // The script gives four answers: hash, get, hash, hash. The digests are therefore at index 0, 2
  // and 3.
  const std::string script =
      "hash\n"
      "get DemoThrower.thrown\n"
      "hash\n"
      "tap\n"
      "frames 30\n"
      "hash\n";
  DriverRun first = Drive(script);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(first.lines.size(), 4u);
  const std::string before = first.lines[0]["hash"], read = first.lines[2]["hash"];
  const std::string after = first.lines[3]["hash"];
  EXPECT_EQ(before.size(), 18u) << before;
  EXPECT_EQ(before, read) << "reading a field changes nothing";
  EXPECT_NE(before, after) << "a throw and 30 frames move the demo";
  // The second run starts on the data folder the first one left, and its last digest must still be
  // the same.
  DriverRun second = Drive(script);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.lines[3]["hash"], after);

  DriverRun extra = Drive("hash now\n");
  EXPECT_NE(extra.exitCode, 0);
  EXPECT_NE(extra.err.find("hash takes nothing after it"), std::string::npos) << extra.err;
}

}  // namespace
