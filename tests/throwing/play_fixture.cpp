/*
 * Assembles a whole play scene as JSON and boots a headless engine on it, so a test can change
 * single fields and still get a complete game. The content builders return plain JSON whose parts
 * refer to one another through "#id" strings. Scene() merges the test's options into that JSON,
 * and Launch() hands the result to the loader. Launch() has to succeed before the accessors are
 * used, because they look objects up in the host it creates. Log lines arrive through a sink held
 * from SetUp() to TearDown() and are emptied at each launch.
 */
#include "play_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "mixer/mixer_script.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "scene/game_manager.h"
#include "state/modules.h"
#include "state/saved_keys.h"
#include "throwing/knife_script.h"

namespace pp {

using nlohmann::json;

namespace content {

namespace {

// Leaves out an id on purpose: a part is unique only within its target, so Target() adds the id
// afterwards from the target's id and this name.
json Part(const char* name, const char* tag, json components, json children = json::array()) {
  return {{"name", name},
          {"tag", tag},
          {"active", false},
          {"components", components},
          {"children", children}};
}

// `juiceId` is used twice, as the id of the nested particle object and, with "#" in front, as the
// reference from FruitCutted. For target "apple" the right half gets "appleHalfRJuice" and
// "#appleHalfRJuice"; the two must stay equal or the reference finds nothing.
json Half(const char* name, const char* tag, float x, const std::string& juiceId) {
  json juice = {{"name", "Juice"},
                {"id", juiceId},
                {"active", false},
                {"components", {{{"type", "ParticleSystem"}, {"startColor", {0.9, 0.2, 0.1, 1}}}}}};
  json half = Part(name, tag,
                   {{{"type", "SpriteRenderer"}, {"sprite", "fruit_apple_half_r"}},
                    {{"type", "Rigidbody2D"}, {"drag", 3}},
                    {{"type", "CircleCollider2D"}, {"radius", 0.2}, {"isTrigger", true}},
                    {{"type", "FruitCutted"}, {"juice", "#" + juiceId}}},
                   {juice});
  // Part() takes no position, so the sideways offset is set on the finished object. Target()
  // passes 0.15 and -0.15, which puts the halves on either side of its centre.
  half["position"] = {x, 0, 0};
  return half;
}

}  // namespace

// `id` is also the prefix for the ids of all the parts, so two targets in one scene need different
// ids. `blast` holds extra FruitBlastScript fields from the caller; its type and the five part
// references are written over whatever it contains.
json Target(const std::string& id, const std::string& tag, int body, json blast) {
  json components = {{{"type", "SpriteRenderer"}, {"sprite", "fruit_apple"}},
                     {{"type", "Rigidbody2D"}, {"bodyType", body}, {"gravityScale", 0}},
                     {{"type", "CircleCollider2D"}, {"radius", 0.35}, {"isTrigger", true}},
                     {{"type", "AudioSource"}, {"clip", "cut"}}};
  // The hinge is added for body type 0 alone; any other value leaves the target with no joint. Its
  // motor is on with speed 0, so the target is not driven round at the start.
  if (body == 0)
    components.push_back({{"type", "HingeJoint2D"},
                          {"useMotor", true},
                          {"motor", {{"motorSpeed", 0}, {"maxMotorTorque", 1000}}}});
  // The parts' ids are the target's followed by the part's name.
  const auto part = [&id](json o) {
    // Works on a copy and sets the id of the outermost object only. Nested objects, such as the
    // juice and the pop-up's label, therefore need their full ids written where they are built.
    o["id"] = id + o["name"].get<std::string>();
    return o;
  };
  blast["type"] = "FruitBlastScript";
  // Pairs each script field with the suffix of the part it points at. For "apple", `halfRight`
  // becomes "#appleHalfR" and `scoreLabel` becomes "#applePopupLabel". Renaming a part means
  // changing its suffix here too, since the ids are built from the names.
  const std::pair<const char*, const char*> wired[] = {{"splash", "Splash"},
                                                       {"halfRight", "HalfR"},
                                                       {"halfLeft", "HalfL"},
                                                       {"scorePop", "Popup"},
                                                       {"scoreLabel", "PopupLabel"}};
  for (auto [field, name] : wired) blast[field] = "#" + id + name;
  components.push_back(blast);
  json popup =
      Part("Popup", "Untagged", json::array(),
           {{{"name", "Label"}, {"id", id + "PopupLabel"}, {"components", {{{"type", "Text"}}}}}});
  return {{"name", id},
          {"id", id},
          {"tag", tag},
          {"components", components},
          {"children",
           {part(Part("Splash", "Untagged",
                      {{{"type", "ParticleSystem"}, {"startColor", {0.9, 0.2, 0.1, 1}}}})),
            part(Half("HalfR", "Cutted", 0.15f, id + "HalfRJuice")),
            part(Half("HalfL", "CuttedExtra", -0.15f, id + "HalfLJuice")), part(popup)}}};
}

// The slots are children of the wheel's object and their positions are relative to it. `rotation`
// carries RandomRotation fields from the caller; its type is set here in any case.
json Wheel(const std::string& id, int slots, json rotation) {
  json children = json::array();
  for (int i = 0; i < slots; ++i) {
    // Spreads the slots evenly, starting on the right and going anticlockwise. With 4 slots the
    // positions are (1.2, 0), (0, 1.2), (-1.2, 0) and (0, -1.2), up to rounding. With 0 slots the
    // loop body does not run, so nothing is divided by zero.
    const double a = 2 * M_PI * i / slots;
    children.push_back({{"name", "Slot" + std::to_string(i)},
                        {"position", {1.2 * std::cos(a), 1.2 * std::sin(a), 0}},
                        {"components", {{{"type", "RandomFruits"}, {"haveBoom", true}}}}});
  }
  rotation["type"] = "RandomRotation";
  // Fills in a speed pair only when the caller gave none, so a test can fix the rotation by
  // passing its own RotSpeed.
  if (!rotation.contains("RotSpeed")) rotation["RotSpeed"] = {150, -150};
  return {{"name", id},
          {"id", id},
          {"components",
           {{{"type", "Rigidbody2D"}, {"gravityScale", 0}},
            {{"type", "HingeJoint2D"},
             {"useMotor", true},
             {"motor", {{"motorSpeed", 0}, {"maxMotorTorque", 100000}}}},
            rotation}},
          {"children", children}};
}

// Slots stand one unit apart in a row centred on the container, one unit below it: 3 slots give x
// = -1, 0, 1 and 4 give -1.5, -0.5, 0.5, 1.5. Unlike a wheel's slots, these do not set haveBoom.
json Toss(const std::string& id, int slots) {
  json children = json::array();
  for (int i = 0; i < slots; ++i)
    children.push_back(
        {{"name", "Slot" + std::to_string(i)},
         {"position", {i - (slots - 1) / 2.0, -1, 0}},
         {"components",
          {{{"type", "RandomFruits"}},
           {{"type", "Animator"}, {"controller", "test_toss_slot"}, {"enabled", false}}}}});
  return {{"name", id},
          {"id", id},
          {"components", {{{"type", "TossController"}}}},
          {"children", children}};
}

// Components form an array holding just the Image, so a caller can append its own script to the
// returned box, as FailedBox() does.
json Box(const char* name, const char* id, json children) {
  return {{"name", name},
          {"id", id},
          {"active", false},
          {"components", {{{"type", "Image"}, {"size", {10, 20}}}}},
          {"children", children}};
}

// Works because a merge patch replaces arrays whole instead of joining them: the empty lists take
// the place of the default wheels and tosses. The templates themselves stay on the shelf.
json NoContainers() {
  return {{"FruitStorageRotate", json::array()}, {"FruitStorageToss", json::array()}};
}

}  // namespace content

namespace {

// The failed box and the parts its FailedBox is wired to.
json FailedBox() {
  // The ids given here are the ones the FailedBox component names below. The coin button starts
  // hidden, while the video and give-up buttons have no active flag of their own.
  json box = content::Box(
      "GameOver", "failed",
      {{{"name", "Title"}},
       {{"name", "Video"}, {"id", "video"}},
       {{"name", "Label"}},
       {{"name", "GiveUp"}, {"id", "giveUp"}, {"components", {{{"type", "Button"}}}}},
       {{"name", "Coins"},
        {"id", "coins"},
        {"active", false},
        {"children",
         {{{"name", "Price"}, {"id", "price"}, {"components", {{{"type", "Text"}}}}}}}}});
  box["components"].push_back({{"type", "FailedBox"},
                               {"videoButton", "#video"},
                               {"coinButton", "#coins"},
                               {"coinPrice", "#price"},
                               {"giveUpButton", "#giveUp"}});
  return box;
}

// Each "#id" in the components must match an object in this same document, be it a default one or
// one the options add.
json Scene(const PlayOptions& o) {
  json gm = {{"type", "GameManager"},
             {"Score", "#score"},
             {"LevelText", "#level"},
             {"LevelSlider", "#bar"},
             {"levelEffect", "#levelEffect"},
             {"GameOver", "#failed"},
             {"boxFailed", "#failed"},
             {"barTimer", "#timer"},
             {"lifeControl", "#lives"},
             {"effectExlosion", "#explosion"},
             {"listFriuts", {"#apple", "#pear"}},
             {"listBooms", {"#bomb", "#goldbomb"}},
             {"FruitStorageRotate", {"#wheel0", "#wheel1", "#wheel2"}},
             {"FruitStorageToss", {"#toss0", "#toss1"}}};
  // Merge patch rules apply: a given field replaces the default, nested objects merge key by key,
  // an array is replaced as a whole, and a null removes the field. A patch for listBooms must
  // therefore list every bomb it wants.
  gm.merge_patch(o.gameManager);
  json knife = {{"type", "KnifeScript"},
                {"Knifes", {"knife_0", "knife_1", "knife_2"}},
                {"Circle", "circle"},
                {"Vignette", "#vignette"},
                {"audioThrow", "#throwSound"},
                {"audioThrowDefault", "throw"},
                {"listAudioThrow", {{{"index", 1}, {"audio", "throw_2"}}}},
                {"listAudioIdle", {{{"index", 0}, {"audio", "knife_idle"}}}},
                {"codeKnifeRotate", {2}}};
  knife.merge_patch(o.knife);
  json layers = json::array();
  for (int i = 0; i < 8; ++i)
    layers.push_back(
        {{"name", "Layer" + std::to_string(i)},
         {"components", {{{"type", "SpriteRenderer"}, {"sprite", "mixer_fill_layer"}}}}});
  json shelf = {
      content::Target("apple", "Fruits"),
      content::Target("pear", "Fruits"),
      content::Target("bomb", "Boom"),
      content::Target("goldbomb", "BoomGold"),
      {{"name", "Explosion"}, {"id", "explosion"}, {"components", {{{"type", "ParticleSystem"}}}}},
      content::Wheel("wheel0", 4),
      content::Wheel("wheel1", 5),
      content::Wheel("wheel2", 6),
      content::Toss("toss0", 3),
      content::Toss("toss1", 4)};
  // Added templates follow the defaults and do not replace them, so their ids must differ from
  // those above. They only come into play if a field refers to them, for example through the
  // gameManager patch.
  for (const json& t : o.shelf) shelf.push_back(t);
  // The camera's trigger has offset 6 and height 1, so it spans 5.5 to 6.5 above the camera, well
  // over the knife's start at -2.5. The shelf is the last default object and is inactive, which
  // keeps the templates under it out of play.
  json objects = {
      {{"name", "GameManager"}, {"id", "gm"}, {"components", {gm}}},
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
      {{"name", "Timer"},
       {"id", "timer"},
       {"components",
        {{{"type", "TimerController"}, {"timeProcess", "#timerFill"}},
         {{"type", "AudioSource"}, {"clip", "warning"}}}},
       {"children",
        {{{"name", "TimerFill"}, {"id", "timerFill"}, {"components", {{{"type", "Image"}}}}}}}},
      {{"name", "Lives"},
       {"id", "lives"},
       {"components",
        {{{"type", "LifeController"}, {"iconOffset", {0.5, 0, 0}}, {"icon", "#lifeIcon"}}}},
       {"children",
        {{{"name", "Icon"},
          {"id", "lifeIcon"},
          {"components", {{{"type", "Animator"}, {"controller", "test_life_icon"}}}}}}}},
      FailedBox(),
      {{"name", "Vignette"},
       {"id", "vignette"},
       {"active", false},
       {"components", {{{"type", "Text"}}, {{"type", "AutoDeactive"}, {"textShow", "#vignette"}}}}},
      {{"name", "Camera"},
       {"id", "camera"},
       {"tag", "MainCamera"},
       {"components",
        {{{"type", "Camera"}},
         {{"type", "CameraShaker"}},
         {{"type", "Animator"}, {"controller", "test_camera"}},
         {{"type", "BoxCollider2D"}, {"offset", {0, 6}}, {"size", {8, 1}}, {"isTrigger", true}}}}},
      {{"name", "ThrowSound"}, {"id", "throwSound"}, {"components", {{{"type", "AudioSource"}}}}},
      {{"name", "Knife"},
       {"id", "knife"},
       {"tag", "Knife"},
       {"position", {0, -2.5, 0}},
       {"components",
        {{{"type", "SpriteRenderer"}},
         {{"type", "Rigidbody2D"}, {"bodyType", 1}, {"gravityScale", 0}},
         {{"type", "BoxCollider2D"}, {"size", {0.15, 0.8}}, {"isTrigger", true}},
         {{"type", "AudioSource"}},
         {{"type", "TrignometricMovement"},
          {"Distance", {0, 0.1, 0}},
          {"MovementFrequency", {0, 4, 0}}},
         knife}}},
      {{"name", "MixerHolder"},
       {"children",
        {{{"name", "Drink"}, {"id", "drink"}, {"active", false}},
         {{"name", "Mixer"},
          {"id", "mixer"},
          {"position", {0, -4.2, 0}},
          {"components",
           {{{"type", "MixerScript"}, {"fillLayers", "#mixerLayers"}, {"drink", "#drink"}},
            {{"type", "BoxCollider2D"}, {"size", {2.5, 0.4}}, {"isTrigger", true}},
            {{"type", "Animator"}, {"controller", "test_mixer"}},
            {{"type", "AudioSource"}, {"clip", "blend"}}}},
          {"children", {{{"name", "Layers"}, {"id", "mixerLayers"}, {"children", layers}}}}}}}},
      {{"name", "Shelf"}, {"active", false}, {"children", shelf}}};
  for (const json& e : o.extra) objects.push_back(e);
  return {{"objects", objects}, {"settings", o.settings}};
}

}  // namespace

void PlayTest::SetUp() {
  HostTest::SetUp();
  // The sink captures `this`, so it must not outlive the fixture. Each line is copied into a
  // string, because a string_view does not own its text.
  SetLogSink([this](std::string_view line) { log.emplace_back(line); });
}

void PlayTest::TearDown() {
  // Removed before the base teardown, so lines written while that runs no longer reach `log`.
  SetLogSink(nullptr);
  HostTest::TearDown();
  Modules::Reset();
}

// May be called again within a test to start afresh. A failed ASSERT leaves only this function, so
// the calling test carries on with the failure recorded.
void PlayTest::Launch(const PlayOptions& options) {
  // The old host goes first, then the module state, and the log is cleared last so that lines
  // written during the shutdown do not count for the new launch.
  host.reset();
  Modules::Reset();
  log.clear();
  HostOptions o = HostOptions::Defaults();
  o.assetsDir = PP_PLAY_TEST_ASSETS;
  o.dataDir = dataDir;
  // Boots with no scene named; the built one is loaded below, once the preferences are in place.
  o.scene.clear();
  o.seed = options.seed;
  o.date = std::array<int, 3>{2024, 6, 14};
  o.memoryStore = true;
  host = std::make_unique<EngineHost>(o);
  std::string error;
  ASSERT_TRUE(host->Boot(&error)) << error;
  // Written after Boot() and before the scene loads, so that components starting up with the scene
  // already find the chosen level.
  PlayerPrefs::SetInt(SavedKeys::kFirst, 1);
  PlayerPrefs::SetInt(SavedKeys::kLevCount, options.level);
  ASSERT_TRUE(host->loader().LoadSceneJson(Scene(options), "play scene", &error)) << error;
}

// Needs a successful Launch(): the search result is dereferenced unchecked. The same holds for
// mixer().
GameManager& PlayTest::gm() const {
  return *host->world().FindObjectOfType<GameManager>();
}
MixerScript& PlayTest::mixer() const {
  return *host->world().FindObjectOfType<MixerScript>();
}

// Skips knives whose object is marked destroyed but which the world still lists. The pointers
// belong to the world, so fetch them again after running frames.
std::vector<KnifeScript*> PlayTest::Knives() const {
  std::vector<KnifeScript*> out;
  for (Component* c : host->world().FindAll(KnifeScript::StaticType()))
    if (!c->gameObject()->isDestroyed()) out.push_back(static_cast<KnifeScript*>(c));
  return out;
}

// Reads `clicked` by its field name and returns the first knife where it is false, in the order of
// Knives().
KnifeScript* PlayTest::WaitingKnife() const {
  for (KnifeScript* k : Knives())
    if (!Field(*k, "clicked").get<bool>()) return k;
  return nullptr;
}

// Compares whole lines, so a fragment of a message does not match.
bool PlayTest::Logged(const std::string& line) const {
  return std::find(log.begin(), log.end(), line) != log.end();
}

}  // namespace pp
