/*
 * Lays out and renames the children in one ascending pass per frame.
 */
#include "targets/execute_in_edit.h"

#include <string>

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"

namespace pp {

PP_DEFINE_COMPONENT(ExecuteInEdit)

void ExecuteInEdit::Describe(ClassBuilder<ExecuteInEdit>&) {}

void ExecuteInEdit::Update() {
  const Transform& t = *transform();
  // Child 0 is the untouched anchor; with it at x = 2, children 1 and 2 land at -3 and -8.
  for (int i = 1; i < t.childCount(); ++i) {
    Transform* child = t.GetChild(i);
    child->SetPosition({t.GetChild(i - 1)->position().x - 5, 1.8f, 0});
    child->gameObject()->name = "FruitContainer" + std::to_string(i);
  }
}

}  // namespace pp
