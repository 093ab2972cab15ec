#include "scene/first_run_hint.h"

#include "platform/core/class_builder.h"
#include "platform/store/player_prefs.h"
#include "state/saved_keys.h"

namespace pp {

PP_DEFINE_COMPONENT(FirstRunHint)

void FirstRunHint::Describe(ClassBuilder<FirstRunHint>& c) {
  c.Field("cutsToLearn", &FirstRunHint::cutsToLearn);
  c.Field("cuts", &FirstRunHint::cuts);
  c.Op("FruitCut", &FirstRunHint::FruitCut);
  c.Op("Dismiss", &FirstRunHint::Dismiss);
}

void FirstRunHint::Awake() {
  if (PlayerPrefs::GetInt(SavedKeys::kHintDone, 0) == 1) gameObject()->SetActive(false);
}

void FirstRunHint::FruitCut() {
  if (++cuts >= cutsToLearn) Finish();
}

void FirstRunHint::Dismiss() {
  Finish();
}

void FirstRunHint::Finish() {
  PlayerPrefs::SetInt(SavedKeys::kHintDone, 1);
  PlayerPrefs::Save();
  gameObject()->SetActive(false);
}

}  // namespace pp
