/*
 * Builds a small play-screen scene as JSON and boots a headless engine on it, so that tests can
 * drive real components without a scene file. Launch drops the former host and the shared module
 * state, boots a host with no scene of its own, then loads the JSON that Scene makes from the
 * options. Objects refer to one another as "#id", so an id used in a component field has to match
 * an "id" in the object list. The accessors search the world of the current host and need a Launch
 * that succeeded.
 */
#include "scene_fixture.h"

#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "scene/game_manager.h"
#include "scene/life_controller.h"
#include "scene/timer_controller.h"
#include "state/modules.h"
#include "throwing/knife_script.h"

namespace pp {

namespace {

using nlohmann::json;

json Scene(const LaunchOptions& o) {
  json gm = {{"type", "GameManager"},
             {"Score", "#score"},
             {"LevelText", "#level"},
             {"LevelSlider", "#bar"},
             {"levelEffect", "#levelEffect"},
             {"background", "#bg"},
             {"LevComp", "#levcomp"},
             {"GameOver", "#failed"},
             {"boxFailed", "#failed"},
             {"ExitMen", "#exit"},
             {"QuitGame", "#quit"},
             {"knifeShop", "#shop"},
             {"barTimer", "#timer"},
             {"lifeControl", "#lives"},
             {"containAvatar", "#avatars"},
             {"avatarEntry", "#avatarEntry"},
             {"playWow", "#wow"},
             {"listFriuts", {"#fruit"}},
             {"listIndexFruits", {{{"index", 0}, {"level", 1}}}},
             {"listBackground", {"bg_berry_kitchen", "bg_sunset_beach", "bg_tropical_jungle"}},
             {"listBackgroundChristmas", {"bg_xmas_cabin", "bg_xmas_night", "bg_xmas_snow"}},
             {"listAvatarChoose", {"avatar_1", "avatar_2", "avatar_3", "avatar_4", "avatar_5"}},
             {"avatarBrowse", "avatar_browse"}};
  // A merge patch replaces single fields and keeps the rest: a null removes a key, and an array
  // replaces the whole default array instead of adding to it.
  gm.merge_patch(o.gameManager);
  json lives = {{"type", "LifeController"}, {"iconOffset", {0.5, 0, 0}}, {"icon", "#lifeIcon"}};
  lives.merge_patch(o.lives);
  // Boxes start inactive, so a test can tell from the active flag whether the game opened one.
  auto box = [](const char* name, const char* id) {
    return json{{"name", name}, {"id", id}, {"active", false}};
  };
  // One object serves both the GameOver and the boxFailed field of the manager. Its give-up button
  // calls ScoreSet on "#gm" through the onClick list.
  json failed = box("GameOver", "failed");
  failed["children"] = {
      {{"name", "Title"}},
      {{"name", "Video"}},
      {{"name", "Label"}},
      {{"name", "GiveUp"},
       {"id", "giveUp"},
       {"components",
        {{{"type", "Button"},
          {"size", {1, 1}},
          {"onClick",
           {{{"target", "#gm"}, {"component", "GameManager"}, {"method", "ScoreSet"}}}}}}}},
      {{"name", "Coins"}}};
  failed["components"] = {{{"type", "FailedBox"}, {"giveUpButton", "#giveUp"}}};
  // The JSON library reads a brace list as an object when every element is a pair starting with a
  // string, and as an array otherwise. The extra braces around a lone component or child keep it
  // an array of one.
  return {
      {"objects",
       {{{"name", "GameManager"}, {"id", "gm"}, {"components", {gm}}},
        {{"name", "Level"}, {"id", "level"}, {"components", {{{"type", "Text"}}}}},
        {{"name", "Score"}, {"id", "score"}, {"components", {{{"type", "Text"}}}}},
        {{"name", "Bar"},
         {"id", "bar"},
         {"components", {{{"type", "Slider"}}}},
         {"children",
          {{{"name", "Back"}},
           {{"name", "Fill"}},
           {{"name", "Effect"},
            {"id", "levelEffect"},
            {"components", {{{"type", "Animator"}, {"controller", "test_level_effect"}}}}}}}},
        {{"name", "Background"},
         {"id", "bg"},
         {"components", {{{"type", "Image"}, {"raycastTarget", false}}}}},
        box("LevComp", "levcomp"),
        failed,
        box("ExitMen", "exit"),
        box("QuitGame", "quit"),
        box("KnifeShop", "shop"),
        {{"name", "Fruit"}, {"id", "fruit"}, {"active", false}},
        {{"name", "Wow"}, {"id", "wow"}, {"components", {{{"type", "AudioSource"}}}}},
        {{"name", "Timer"},
         {"id", "timer"},
         {"components",
          {{{"type", "TimerController"}, {"timeProcess", "#timerFill"}},
           {{"type", "AudioSource"}, {"clip", "warning"}, {"loop", true}}}},
         {"children",
          {{{"name", "TimerFill"}, {"id", "timerFill"}, {"components", {{{"type", "Image"}}}}}}}},
        {{"name", "Lives"},
         {"id", "lives"},
         {"components", {lives}},
         {"children",
          {{{"name", "Icon"},
            {"id", "lifeIcon"},
            {"components", {{{"type", "Animator"}, {"controller", "test_life_icon"}}}}}}}},
        {{"name", "Avatars"},
         {"id", "avatars"},
         {"children",
          {{{"name", "Entry"},
            {"id", "avatarEntry"},
            {"components",
             {{{"type", "Image"}, {"sprite", "avatar_browse"}},
              {{"type", "AvatarChoose"}, {"typeAvatar", 1}, {"selectedMark", "#entryMark"}}}},
            {"children", {{{"name", "Selected"}, {"id", "entryMark"}, {"active", false}}}}}}}},
        {{"name", "Knife"},
         {"position", {0, -2.5}},
         {"components", {{{"type", "KnifeScript"}}}}}}}};
}

}  // namespace

void SceneTest::TearDown() {
  HostTest::TearDown();
  Modules::Reset();
}

void SceneTest::Launch(const LaunchOptions& options) {
  // The old engine goes first, while the module state its objects ran with still exists.
  host.reset();
  Modules::Reset();
  HostOptions o = HostOptions::Defaults();
  o.assetsDir = PP_SCENE_TEST_ASSETS;
  o.dataDir = dataDir;
  // Boot gets no scene name, because the scene comes from the JSON below.
  o.scene.clear();
  o.seed = options.seed;
  o.date = options.date;
  o.settings = options.settings;
  host = std::make_unique<EngineHost>(o);
  std::string error;
  // A failed ASSERT returns from Launch alone, not from the test that called it.
  ASSERT_TRUE(host->Boot(&error)) << error;
  ASSERT_TRUE(host->loader().LoadSceneJson(Scene(options), "test scene", &error)) << error;
}

// The world owns the component, so the reference ends with the host: fetch it again after another
// Launch.
GameManager& SceneTest::gm() const {
  return *host->world().FindObjectOfType<GameManager>();
}
LifeController& SceneTest::lives() const {
  return *host->world().FindObjectOfType<LifeController>();
}
TimerController& SceneTest::timer() const {
  return *host->world().FindObjectOfType<TimerController>();
}
KnifeScript& SceneTest::knife() const {
  return *host->world().FindObjectOfType<KnifeScript>();
}

// An object without a text component gives a marker string, so a comparison fails readably instead
// of crashing. The class is written pp::Text because this method hides its name.
std::string SceneTest::Text(const std::string& id) const {
  auto* text = Object(id)->GetComponent<pp::Text>();
  return text ? text->text : std::string("<no text>");
}

}  // namespace pp
