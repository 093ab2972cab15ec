#include "targets/toss_controller.h"

#include <algorithm>

#include "platform/components/animator.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/time/random.h"
#include "targets/random_fruits.h"

namespace pp {

namespace {

// A slot is spent once its content has lost every child (a cut fruit's pieces fly off, a struck
// bomb's children are destroyed), or when it holds nothing at all.
bool IsSpent(const Transform& container, int index) {
  if (index < 0 || index >= container.childCount()) return true;
  const auto* slot = container.GetChild(index)->gameObject()->GetComponent<RandomFruits>();
  const GameObject* content = slot ? slot->content.value.get() : nullptr;
  return !content || content->transform().childCount() == 0;
}

}  // namespace

PP_DEFINE_COMPONENT(TossController)

void TossController::Describe(ClassBuilder<TossController>& c) {
  c.Field("timeStart", &TossController::timeStart);
  c.Field("timeCheck", &TossController::timeCheck);
  c.Field("indexCanToss", &TossController::indexCanToss);
  c.Op("TossFruits", &TossController::TossFruits);
}

void TossController::Start() {
  indexCanToss.clear();
  for (int i = 0; i < transform()->childCount(); ++i) indexCanToss.push_back(i);
  Invoke("TossFruits", timeStart);
}

void TossController::TossFruits() {
  const Transform& container = *transform();
  std::erase_if(indexCanToss, [&container](int i) { return IsSpent(container, i); });
  if (indexCanToss.empty()) return;
  const int pick = indexCanToss[Random::Range(0, static_cast<int>(indexCanToss.size()))];
  GameObject* slot = container.GetChild(pick)->gameObject();
  slot->SetActive(true);
  if (auto* animation = slot->GetComponent<Animator>()) animation->SetEnabled(true);
  Invoke("TossFruits", timeCheck);
}

}  // namespace pp
