/*
 * Checks how LoadSettingsFiles lays settings over each other: the defaults file, then the config
 * file, then the command line. Each value is checked on its own, and a bad one is logged and
 * dropped so that the value of the layer beneath shows through. The fixture writes a sound
 * defaults file before each test; the tests change the config or the overrides and read both the
 * merged JSON and the captured log.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/settings_files.h"
#include "test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;
using namespace test;
using nlohmann::json;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(defaults(), R"({"scoreServer": "http://127.0.0.1:8088",
                              "linkStoreNow": "http://127.0.0.1:8088/store",
                              "ads": {"videoReady": true, "payReward": true}})");
  }
  fs::path defaults() const { return dir_ / "default.json"; }
  fs::path config() const { return dir_ / "config.json"; }
  json Load(const json& overrides = json::object()) {
    // The order of the list is the order of the layers, later over earlier, with the overrides on
    // top. The defaults file is the one marked true, and its absence is logged.
    return LoadSettingsFiles({{defaults(), true}, {config(), false}}, overrides);
  }
  TempDir dir_;
  LogCapture log_;
};

TEST_F(SettingsTest, AWrongValueIsLoggedWithItsFileAndPathAndTheValueBeneathHolds) {
  WriteFile(config(), R"({"ads": {"videoReady": "yes", "payReward": false, "videoSeconds": -4},
                          "social": {"loggedIn": 1, "userName": "Ann"},
                          "scoreServer": "ftp://scores", "linkStoreNow": 5,
                          "privacyPolicyUrl": "https://example.org/privacy",
                          "ownSetting": [1, 2]})");
  json s = Load();
  // videoReady falls back to the default while payReward from the same group is taken.
  // videoSeconds has no default, so after -4 is refused the key is missing altogether.
  EXPECT_EQ(s["ads"], (json{{"videoReady", true}, {"payReward", false}}));
  EXPECT_EQ(s["social"], (json{{"userName", "Ann"}}));
  EXPECT_EQ(s["scoreServer"], "http://127.0.0.1:8088");
  EXPECT_EQ(s["linkStoreNow"], "http://127.0.0.1:8088/store");
  EXPECT_EQ(s["privacyPolicyUrl"], "https://example.org/privacy");
  EXPECT_EQ(s["ownSetting"], json::array({1, 2}));  // unknown settings pass as they are
  // A message starts with the file and goes on with the path of the value inside it.
  const std::string file = config().string() + ": ";
  for (const char* path : {"/ads/videoReady: expected true or false, got \"yes\"",
                           "/ads/videoSeconds: expected seconds", "/social/loggedIn: expected true",
                           "/scoreServer: expected an http:// or https:// address",
                           "/linkStoreNow: expected an http:// or https:// address, got 5"})
    EXPECT_EQ(log_.Count("settings: " + file + path), 1) << path;
  // Five bad values give five lines, so neither the good values nor the unknown setting log
  // anything.
  EXPECT_EQ(log_.lines().size(), 5u) << testing::PrintToString(log_.lines());
}

TEST_F(SettingsTest, AFileThatCannotBeUsedIsLoggedAndIgnored) {
  struct Case {
    std::string name, bytes, expect;
  };
  // The nested case is well-formed JSON of 3000 levels, so it is refused for its depth and not for
  // its syntax.
  const Case cases[] = {
      {"not JSON", "{\"ads\": ", "is not valid JSON"},
      {"not an object", "[1, 2]", "holds no JSON object"},
      {"a group of the wrong kind", R"({"ads": true})", "/ads: expected an object, got true"},
      {"nested past the limit", std::string(3000, '[') + std::string(3000, ']'),
       "values nest deeper than 1024 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    WriteFile(config(), c.bytes);
    json s = Load();
    // Whatever is wrong with the config file, the defaults beneath it still count.
    EXPECT_EQ(s["ads"]["videoReady"], true);
    EXPECT_EQ(log.Count(config().string()), 1) << testing::PrintToString(log.lines());
    EXPECT_EQ(log.Count(c.expect), 1) << testing::PrintToString(log.lines());
  }
  // The file has to go first, because a folder of the same name cannot be created while it exists.
  fs::remove(config());
  fs::create_directories(config());
  LogCapture log;
  Load();
  EXPECT_TRUE(log.Contains(config().string() + " is a folder"));
}

TEST_F(SettingsTest, TheCommandLineComesLastAndIsCheckedToo) {
  WriteFile(config(), R"({"scoreServer": "https://config.example.org"})");
  EXPECT_EQ(Load({{"scoreServer", "https://cli.example.org"}})["scoreServer"],
            "https://cli.example.org");
  // An address without its scheme is refused. The value then comes from the config file, the next
  // layer down, and not from the defaults.
  EXPECT_EQ(Load({{"scoreServer", "cli.example.org"}})["scoreServer"],
            "https://config.example.org");
  EXPECT_TRUE(log_.Contains("the command line: /scoreServer"));
  // Even without the defaults file the load returns; the absence is only logged.
  fs::remove(defaults());
  Load();
  EXPECT_TRUE(log_.Contains("no file " + defaults().string()));
}

}  // namespace
}  // namespace pp
