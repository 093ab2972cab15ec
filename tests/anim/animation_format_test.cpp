/*
 * Checks how controllers and clips are read from JSON: the parsed structure and its defaults,
 * clips given inline or through a resolver, rejection with a logged reason, loading from disk, and
 * the documented example. Most tests start from the shared controller in the test support header,
 * and the rejection test damages a fresh copy for each case. LogCapture collects the log lines so
 * that messages can be compared as well as results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "animator_test_support.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_runtime.h"
#include "platform/log/log.h"

namespace pp {
namespace {

using nlohmann::json;

// Collects log lines for the lifetime of the object.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The sink holds a pointer to this object, so a capture must stay where it was built while it
    // is installed.
    SetLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // The sink is removed before the lines are destroyed; a later log call would otherwise write
  // into a dead vector.
  ~LogCapture() { SetLogSink(nullptr); }
  std::string All() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

TEST(AnimationFormat, ReadsAControllerWithSharedAndDefaultedParts) {
  // The second argument is a fallback name. This JSON has a name of its own, so "Test" is expected
  // instead of "file".
  auto c = AnimatorController::FromJson(test::TestControllerJson(), "file");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "Test");
  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_EQ(c->parameters()[1].type, AnimatorParameterType::Trigger);
  // Defaults of all parameter types are held as a float, so true reads back as 1.
  EXPECT_FLOAT_EQ(c->parameters()[2].defaultValue, 1);  // bool default true
  EXPECT_FLOAT_EQ(c->parameters()[3].defaultValue, 0.5f);

  const auto& states = c->states();
  ASSERT_EQ(states.size(), 6u);
  EXPECT_EQ(c->defaultState(), 0);
  EXPECT_TRUE(states[0].loop) << "a state loops when its clip does";
  EXPECT_FALSE(states[1].loop);
  // Compares the pointers: the clip is parsed once and shared, while loop and speed belong to the
  // state.
  EXPECT_EQ(states[1].clip, states[3].clip) << "states naming one clip share it";
  EXPECT_FLOAT_EQ(states[3].speed, 2);
  EXPECT_EQ(states[2].clip, nullptr);

  const auto& idle = *states[0].clip;
  ASSERT_EQ(idle.events.size(), 2u);
  EXPECT_EQ(idle.events[0].functionName, "Begin") << "events are sorted by time";
  EXPECT_EQ(idle.events[1].arg, json(7));
  EXPECT_TRUE(idle.events[0].arg.is_null());
  EXPECT_EQ(idle.curves[0].path, "");
  EXPECT_EQ(idle.curves[1].path, "Fill/Glow");

  const auto& t = c->transitions();
  ASSERT_EQ(t.size(), 8u);
  // The exit time is optional, so a transition without one differs from one with an exit time of
  // 0.
  EXPECT_EQ(t[1].exitTime, 1.0f);
  EXPECT_FALSE(t[0].exitTime);
  EXPECT_EQ(t[2].from, kAnyState);
  EXPECT_FALSE(t[2].canTransitionToSelf);
  EXPECT_EQ(t[2].conditions[0].mode, ConditionMode::Equals);
  EXPECT_EQ(t[6].conditions[0].mode, ConditionMode::IfNot);
}

TEST(AnimationFormat, ClipLengthDefaultsToItsLastKeyOrEvent) {
  auto clip = AnimationClip::FromJson(json::parse(R"({"name": "c",
      "curves": [{"property": "active", "keys": [[0, 0], [0.75, 1]]}],
      "events": [{"time": 1.25, "function": "Deactive"}]})"));
  ASSERT_TRUE(clip);
  // The last key is at 0.75 and the last event at 1.25; the later one sets the length, so the
  // final event is still within the clip.
  EXPECT_FLOAT_EQ(clip->length, 1.25f);
  EXPECT_FALSE(clip->loop);
}

TEST(AnimationFormat, InlineAndResolvedClips) {
  json j = json::parse(R"({"states": [
      {"name": "A", "clip": {"name": "inline", "length": 2, "loop": true}},
      {"name": "B", "clip": "External", "loop": false}]})");
  int asked = 0;
  auto external = std::make_shared<AnimationClip>();
  external->name = "External";
  external->loop = true;
  // The resolver supplies clips that are named but not defined in the JSON. The inline clip of
  // state A must not reach it, which is why the count below is 1.
  auto c = AnimatorController::FromJson(j, "file", [&](const std::string& name) {
    ++asked;
    return name == "External" ? external : nullptr;
  });
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "file");
  EXPECT_EQ(c->states()[0].clip->name, "inline");
  EXPECT_TRUE(c->states()[0].loop);
  EXPECT_EQ(c->states()[1].clip.get(), external.get());
  EXPECT_FALSE(c->states()[1].loop) << "the state's loop overrides the clip's";
  EXPECT_EQ(asked, 1);

  LogCapture log;
  // The same JSON without a resolver must fail as a whole, not load with state B lacking its clip.
  EXPECT_FALSE(AnimatorController::FromJson(j, "file"));
  EXPECT_NE(log.All().find("no clip named 'External'"), std::string::npos) << log.All();
}

// Every case makes one change to a valid controller and expects no result and a single log line.
// That line must name the controller and contain the case's message.
TEST(AnimationFormat, RejectsFaultyControllersWithALineNamingTheFault) {
  struct Case {
    std::function<void(json&)> spoil;
    // Matched as a part of the line, so a case can check the full path to the fault, such as
    // clips[0] and events[0], or just the reason.
    const char* message;
  };
  const Case cases[] = {
      {[](json& j) { j["transitions"][0]["conditions"][0]["param"] = "Nope"; },
       "transitions[0]: conditions[0]: no parameter named 'Nope'"},
      {[](json& j) { j["transitions"][0]["conditions"][0]["mode"] = "equals"; },
       "mode does not fit the type of parameter 'FruitHit'"},
      {[](json& j) { j["transitions"][2]["conditions"][0].erase("threshold"); },
       "missing 'threshold'"},
      {[](json& j) { j["transitions"][3]["conditions"][0]["mode"] = "around"; },
       "unknown condition mode 'around'"},
      {[](json& j) { j["transitions"][1]["to"] = "Nowhere"; }, "no state named 'Nowhere'"},
      {[](json& j) { j["transitions"][1]["exitTime"] = -1; }, "'exitTime' must not be negative"},
      {[](json& j) { j["defaultState"] = "Gone"; }, "no state named 'Gone'"},
      {[](json& j) { j["states"][1]["name"] = "Idle"; }, "two states named 'Idle'"},
      {[](json& j) { j["states"][2]["name"] = "AnyState"; }, "'AnyState' is reserved"},
      {[](json& j) { j["states"][3]["speed"] = -1; }, "'speed' must not be negative"},
      {[](json& j) { j["states"] = json::array(); }, "at least one state"},
      {[](json& j) { j["parameters"][0]["type"] = "string"; }, "unknown parameter type 'string'"},
      {[](json& j) { j["parameters"][1]["name"] = "Playable"; }, "two parameters named"},
      {[](json& j) { j["clips"][0]["events"][0]["time"] = -0.5; },
       "clips[0]: clip 'Idle': events[0]: 'time' must not be negative"},
      {[](json& j) { j["clips"][1]["curves"][0]["keys"][1] = json::array({1}); },
       "clip 'Hit': curves[0]: key 1: a key array must be"},
      {[](json& j) { j["clips"][1]["events"][0].erase("function"); }, "missing 'function'"},
      {[](json& j) { j["clips"][0]["loop"] = "yes"; }, "'loop' must be true or false"},
      {[](json& j) { j = json::array(); }, "a controller must be an object"},
  };
  for (const auto& c : cases) {
    // A new copy for every case keeps one case's damage out of the next.
    json j = test::TestControllerJson();
    c.spoil(j);
    LogCapture log;
    EXPECT_FALSE(AnimatorController::FromJson(j, "spoilt")) << c.message;
    // Stops here on a mismatch because lines[0] is read below; it also catches a fault reported
    // twice.
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find("animator controller 'spoilt' rejected"), std::string::npos);
    EXPECT_NE(log.lines[0].find(c.message), std::string::npos) << log.lines[0];
  }
}

class AnimationFileTest : public ::testing::Test {
 protected:
  // The process number in the name keeps test processes running side by side from deleting each
  // other's files.
  std::filesystem::path dir_ =
      std::filesystem::path(::testing::TempDir()) / ("anim_format_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    auto p = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the path is returned.
    std::ofstream(p) << text;
    return p;
  }
};

TEST_F(AnimationFileTest, LoadsAFileAndReportsUnreadableOnes) {
  auto c = AnimatorController::LoadFile(Write("Badge.json", R"({"states": [{"name": "A"}]})"));
  ASSERT_TRUE(c);
  // The JSON has no name, so the controller takes the file's name without its extension.
  EXPECT_EQ(c->name(), "Badge");

  LogCapture log;
  EXPECT_FALSE(AnimatorController::LoadFile(dir_ / "missing.json"));
  // The JSON breaks off inside the array. It must be reported with the file's name and must not
  // end in an exception.
  EXPECT_FALSE(AnimatorController::LoadFile(Write("torn.json", R"({"states": [)")));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("cannot be opened"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[1].find("torn.json' is not valid JSON"), std::string::npos) << log.lines[1];
}

// The example in docs/anim-format.md is a working controller that behaves as the text says.
TEST(AnimationFormat, DocumentedExampleLoadsAndPlays) {
  // The path comes from a macro that the build has to define. A document that cannot be opened
  // fails the test instead of skipping it.
  std::ifstream doc(PP_ANIM_FORMAT_DOC);
  ASSERT_TRUE(doc) << PP_ANIM_FORMAT_DOC;
  std::stringstream text;
  text << doc.rdbuf();
  const std::string s = text.str();
  // Takes the first json block in the document, so an example placed before the controller would
  // be tested in its stead. The 8 below is the length of this opening marker, three backticks,
  // "json" and the line break.
  const auto begin = s.find("```json\n");
  ASSERT_NE(begin, std::string::npos);
  const auto end = s.find("```", begin + 8);
  auto c = AnimatorController::FromJson(json::parse(s.substr(begin + 8, end - begin - 8)), "doc");
  ASSERT_TRUE(c);

  AnimatorRuntime anim(c);
  test::RecordingSink sink;
  anim.Update(0.5f, sink);
  EXPECT_EQ(anim.CurrentStateName(), "BadgeIdle");
  anim.SetTrigger("TriPlay");
  // Five steps of 0.25 s make 1.25 s, enough to enter the triggered state, fire its event once and
  // return to BadgeIdle.
  for (int i = 0; i < 5; ++i) anim.Update(0.25f, sink);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"ChangeMyBadge"}));
  EXPECT_EQ(anim.CurrentStateName(), "BadgeIdle");
  anim.SetInteger("Playable", 1);
  anim.Update(0.1f, sink);
  EXPECT_EQ(anim.CurrentStateName(), "BadgeHidden");
}

}  // namespace
}  // namespace pp
