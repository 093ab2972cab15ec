/*
 * Boots a host with no scene, writes the saved keys and only then loads the game scene, so its
 * objects start from the saves a test asked for. Launch comes first, since the other helpers reach
 * through the host it boots or the keys it writes. Both click helpers press through UiSystem and
 * then run one frame. LoseOnTime and CompleteLevel skip the play: they set the timer or the level
 * bar directly, then assert that the matching box is up.
 */
#include "game_fixture.h"

#include "app/engine_host.h"
#include "app/scene_query.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scene/game_manager.h"
#include "scene/timer_controller.h"
#include "state/modules.h"
#include "state/saved_keys.h"
#include "throwing/knife_script.h"

namespace pp {

void GameTest::TearDown() {
  HostTest::TearDown();
  Modules::Reset();
}

void GameTest::Launch(const GameStart& start) {
  // Tests may launch several times in a loop; without this, a revive paid in one case would raise
  // the price in the next.
  Modules::Reset();
  HostOptions o = HostOptions::Defaults();
  o.scene.clear();
  o.seed = start.seed;
  o.date = std::array<int, 3>{2024, 6, 14};
  o.memoryStore = true;
  o.settings = start.settings;
  Boot(o);
  // A fatal assertion ends only the function it is in, so a failed boot has to be caught here
  // before host is used.
  if (!host) return;
  PlayerPrefs::SetInt(SavedKeys::kFirst, 1);
  PlayerPrefs::SetInt(SavedKeys::kLevCount, start.level);
  PlayerPrefs::SetInt(SavedKeys::kCoins, start.coins);
  // The name prompt after the first level is answered already, unless a test says otherwise.
  PlayerPrefs::SetInt(SavedKeys::kNameAsked, 1);
  // Written last, so an entry under one of the keys above replaces its value.
  for (const auto& [key, value] : start.prefs) PlayerPrefs::SetInt(key, value);
  std::string error;
  ASSERT_TRUE(host->loader().LoadScene("scenes/game.json", &error)) << error;
  Frames(2);
}

void GameTest::Click(const std::string& typeOperation) {
  // "ButtonManager.NextLevel" splits into the type "ButtonManager" and the operation "NextLevel".
  const size_t dot = typeOperation.find('.');
  SceneQuery q(host->world());
  Button* b = nullptr;
  try {
    b = q.BoundButton(typeOperation.substr(0, dot), typeOperation.substr(dot + 1));
  } catch (const QueryError& e) {
    FAIL() << e.what();
  }
  ASSERT_TRUE(UiSystem::Current()->ClickButton(*b));
  Frames(1);
}

void GameTest::ClickNamed(const std::string& name) {
  GameObject* o = host->world().Find(name);
  ASSERT_NE(o, nullptr) << "no active object named " << name;
  Button* b = o->GetComponent<Button>();
  ASSERT_NE(b, nullptr) << name << " has no button";
  ASSERT_TRUE(UiSystem::Current()->ClickButton(*b));
  Frames(1);
}

GameManager& GameTest::gm() const {
  return *host->world().FindObjectOfType<GameManager>();
}

KnifeScript& GameTest::thrower() const {
  return *KnifeScript::Thrower();
}

TimerController& GameTest::timer() const {
  return *gm().barTimer->GetComponent<TimerController>();
}

float GameTest::TimeLeft() const {
  return Field(timer(), "timeRun").get<float>();
}

int GameTest::Coins() const {
  return PlayerPrefs::GetInt(SavedKeys::kCoins, 0);
}

int GameTest::Level() const {
  return PlayerPrefs::GetInt(SavedKeys::kLevCount, 0);
}

std::string GameTest::TextOf(const std::string& id) const {
  GameObject* o = Object(id);
  // A missing object or text gives a marker string, so the comparison fails readably instead of
  // crashing.
  auto* text = o ? o->GetComponent<Text>() : nullptr;
  return text ? text->text : "(no text)";
}

std::string GameTest::CounterText() const {
  return Object("coinCounter")->transform().GetChild(0)->gameObject()->GetComponent<Text>()->text;
}

void GameTest::StartLevel() {
  // The loading box that follows a level end takes taps until it closes itself.
  for (int i = 0; i < 300 && Modules::interPopupBox && Modules::interPopupBox->activeSelf(); ++i)
    Frames(1);
  Tap();
  ASSERT_EQ(thrower().Playable, 1);
}

void GameTest::LoseOnTime() {
  // With 0.02 s left, the 0.6 s wait runs the timer out and leaves time for the box to show.
  SetField(timer(), "timeRun", 0.02f);
  Wait(0.6f);
  ASSERT_TRUE(gm().GameOver->activeSelf());
}

void GameTest::CompleteLevel() {
  // The bar has to be full before SliderSet runs, as that call stands in for the cut that ends the
  // level.
  gm().LevelSlider->SetValue(1);
  gm().SliderSet(1);
  Frames(1);
  ASSERT_TRUE(gm().LevComp->activeSelf());
}

}  // namespace pp
