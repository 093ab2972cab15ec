/*
 * Shows the hint panel while the knife is playable and retires the hint for good once it is
 * learned or dismissed. Both ways out meet in Finish, whose saved flag Awake reads at the next
 * start.
 */
#include "scene/first_run_hint.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/store/player_prefs.h"
#include "scene/thrower_seam.h"
#include "state/saved_keys.h"

namespace pp {

PP_DEFINE_COMPONENT(FirstRunHint)

void FirstRunHint::Describe(ClassBuilder<FirstRunHint>& c) {
  c.Field("cutsToLearn", &FirstRunHint::cutsToLearn);
  c.Field("cuts", &FirstRunHint::cuts);
  c.Field("panel", &FirstRunHint::panel);
  c.Op("FruitCut", &FirstRunHint::FruitCut);
  c.Op("Dismiss", &FirstRunHint::Dismiss);
}

void FirstRunHint::Awake() {
  if (PlayerPrefs::GetInt(SavedKeys::kHintDone, 0) == 1) gameObject()->SetActive(false);
}

void FirstRunHint::Update() {
  GameObject* shown = Required(*this, panel.get(), "panel");
  if (!shown) return;
  const std::optional<ThrowerView> knife = ThrowerSeam::Find();
  const bool playing = knife && knife->playable == 1;
  // Switches on a change only, so the panel is not set again every frame.
  if (shown->activeSelf() != playing) shown->SetActive(playing);
}

void FirstRunHint::FruitCut() {
  // With cutsToLearn at 3, the third cut finishes the hint.
  if (++cuts >= cutsToLearn) Finish();
}

void FirstRunHint::Dismiss() {
  Finish();
}

void FirstRunHint::Finish() {
  PlayerPrefs::SetInt(SavedKeys::kHintDone, 1);
  // Saved at once, so the hint stays away even if the game ends abruptly afterwards.
  PlayerPrefs::Save();
  gameObject()->SetActive(false);
}

}  // namespace pp
