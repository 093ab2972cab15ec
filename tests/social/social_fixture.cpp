/*
 * Runs the game without a window for the social tests and reads back what it did. Launch boots a
 * host on the test's data folder and loads either the small scene built here or the shipped one,
 * after an optional hook. From then on the tests drive frames and look at two traces: the service
 * record on disk, which Calls parses and the other readers filter, and the log lines a sink
 * collects in `log`. Both traces grow over all launches of one test, so a reader also sees what
 * earlier runs left.
 */
#include "social_fixture.h"

#include <fstream>

#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "social/facebook_controller.h"
#include "social/social_dialogs.h"
#include "state/modules.h"

namespace pp {

namespace {

using nlohmann::json;

// The box starts inactive, so a test that finds it up knows that the dialogs opened it.
json Box(const char* name, const char* id, json children) {
  return {{"name", name}, {"id", id}, {"active", false}, {"children", std::move(children)}};
}

// The id serves as the name as well; the text is left out because the dialogs fill it in.
json Label(const char* id) {
  return {{"name", id}, {"id", id}, {"components", {{{"type", "Text"}}}}};
}

// The controller, the dialogs it shows through the network, and a camera over a picture with
// a left and a right half of their own colours, so a screenshot has something to show.
json SmallScene() {
  json field = {{"name", "Name"},
                {"id", "nameField"},
                {"components", {{{"type", "InputField"}, {"size", {3, 0.5}}}}}};
  // A value with a leading # refers to the object with that id further down. An id changed in one
  // place has to be changed in the other.
  json dialogs = {{"type", "SocialDialogs"},           {"loginBox", "#login"},
                  {"nameField", "#nameField"},         {"confirmBox", "#confirm"},
                  {"confirmTitle", "#confirmTitle"},   {"confirmBody", "#confirmBody"},
                  {"confirmAction", "#confirmAction"}, {"noticeBox", "#notice"},
                  {"noticeText", "#noticeText"}};
  // Each half is 2.8125 wide and sits 1.40625 from the middle, half its width. The left one spans
  // -2.8125 to 0 and the right one 0 to 2.8125, so they meet without a gap and cover 5.625 by 10,
  // a 9:16 portrait.
  auto Half = [](double x, const char* colour) {
    return json{{"name", "Half"},
                {"position", {x, 0}},
                {"components", {{{"type", "Image"}, {"size", {2.8125, 10}}, {"color", colour}}}}};
  };
  return {{"objects",
           {{{"name", "Main Camera"},
             {"tag", "MainCamera"},
             {"components", {{{"type", "Camera"}, {"backgroundColor", "#102030"}}}}},
            {{"name", "Picture"},
             {"components", {{{"type", "Canvas"}}}},
             {"children", {Half(-1.40625, "#e03020"), Half(1.40625, "#20a040")}}},
            {{"name", "FacebookController"},
             {"id", "fb"},
             {"components", {{{"type", "FacebookController"}}}}},
            {{"name", "SocialDialogs"},
             {"id", "dialogs"},
             {"components", {dialogs}},
             {"children",
              {Box("Login", "login", {field}),
               Box("Confirm", "confirm",
                   {Label("confirmTitle"), Label("confirmBody"), Label("confirmAction")}),
               Box("Notice", "notice", {Label("noticeText")})}}}}}};
}

}  // namespace

void SocialTest::SetUp() {
  HostTest::SetUp();
  // The sink is given a view of the line, so a copy is stored in `log`.
  SetLogSink([this](std::string_view line) { log.emplace_back(line); });
}

void SocialTest::TearDown() {
  // The sink stays until the base class is done, so lines written on the way down are still
  // collected. It points to this fixture and has to be removed before the fixture goes. The state
  // in Modules is static and would reach the next test.
  HostTest::TearDown();
  SetLogSink(nullptr);
  Modules::Reset();
}

void SocialTest::Launch(const SocialLaunch& options) {
  // The old game is destroyed before the shared state is cleared and the new one boots, so two
  // hosts never run side by side here.
  host.reset();
  Modules::Reset();
  HostOptions o = HostOptions::Defaults();
  // A fixed seed and date make each run play out alike.
  o.seed = 1;
  o.date = std::array<int, 3>{2024, 6, 14};
  o.settings = options.settings;
  // The boot loads the shipped scene by itself only when there is no hook. With a hook it gets no
  // scene, so that the hook can run first, and the scene is loaded below. The small scene is
  // loaded after the boot in either case.
  o.scene = options.gameScene && !options.beforeScene ? "scenes/game.json" : "";
  // A failed boot ends Launch here, before the host is used.
  ASSERT_NO_FATAL_FAILURE(Boot(o));
  if (options.beforeScene) options.beforeScene(*host);
  if (options.gameScene && options.beforeScene) {
    std::string error;
    ASSERT_TRUE(host->loader().LoadScene("scenes/game.json", &error)) << error;
  } else if (!options.gameScene) {
    ASSERT_NO_FATAL_FAILURE(LoadScene(SmallScene()));
  }
}

FacebookController& SocialTest::fb() const {
  // Needs a launched scene that holds a controller.
  return *host->world().FindObjectOfType<FacebookController>();
}

SocialDialogs& SocialTest::dialogs() const {
  return *host->world().FindObjectOfType<SocialDialogs>();
}

std::vector<nlohmann::json> SocialTest::Calls(const std::string& service) const {
  std::vector<json> calls;
  std::ifstream in(dataDir / "services.jsonl");
  for (std::string line; std::getline(in, line);) {
    // Parsing without exceptions turns a broken line into a value that is no object, and the next
    // line skips it. A record that does not exist yet gives an empty list.
    json call = json::parse(line, nullptr, false);
    if (call.is_object() && call["service"] == service) calls.push_back(call);
  }
  return calls;
}

std::vector<std::string> SocialTest::Operations(const std::string& service) const {
  std::vector<std::string> ops;
  for (const json& call : Calls(service)) ops.push_back(call["operation"]);
  return ops;
}

std::vector<std::string> SocialTest::GraphPaths() const {
  std::vector<std::string> paths;
  for (const json& call : Calls("social"))
    if (call["operation"] == "GraphRequest") paths.push_back(call["args"]["path"]);
  return paths;
}

std::vector<std::string> SocialTest::AppEvents() const {
  std::vector<std::string> names;
  for (const json& call : Calls("social"))
    if (call["operation"] == "LogAppEvent") names.push_back(call["args"]["name"]);
  return names;
}

bool SocialTest::Logged(const std::string& text) const {
  // Any part of a line is enough for a match, and lines from earlier launches count too.
  for (const std::string& line : log)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool SocialTest::FramesUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested before each frame and once more after the last, so with maxFrames = 2
  // it is tested up to three times. If it holds already, no frame runs.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    host->Frame();
  }
  return done();
}

nlohmann::json SocialTest::LoggedIn(const std::string& name) {
  // These are settings for SocialLaunch: the network starts with this user logged in, and no
  // dialog is needed.
  return {{"social", {{"loggedIn", true}, {"userName", name}}}};
}

}  // namespace pp
