/*
 * Finds the box around an object in two independent ways: by shape, from raycast images and
 * buttons in the hierarchy, and by an enabled ModalBox component. UiSystem::PressDefault acts on
 * the component and uses the shape only to log a box that lacks one.
 */
#include "platform/ui/modal_box.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace pp {

PP_DEFINE_COMPONENT(ModalBox)

void ModalBox::Describe(ClassBuilder<ModalBox>& c) {
  c.Field("defaultButtons", &ModalBox::defaultButtons);
}

Button* ModalBox::DefaultButton() const {
  for (const Ref<Button>& b : defaultButtons)
    if (b && b->interactable && b->isActiveAndEnabled()) return b.get();
  return nullptr;
}

namespace {

bool HasRaycastImage(const GameObject& o) {
  for (auto& c : o.components())
    if (const auto* i = dynamic_cast<const Image*>(c.get()); i && i->enabled() && i->raycastTarget)
      return true;
  return false;
}

bool ButtonBelow(const GameObject& o) {
  for (const Transform* child : o.transform().children()) {
    const GameObject& c = *child->gameObject();
    if (c.GetComponent<Button>() || ButtonBelow(c)) return true;
  }
  return false;
}

}  // namespace

const GameObject* BoxRootOf(const GameObject& o) {
  const GameObject* outermost = nullptr;
  // The walk goes on to the scene root, so a picture nested in a panel yields the panel when both
  // catch taps.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (HasRaycastImage(*t->gameObject())) outermost = t->gameObject();
  // Only the outermost picture is tested, and a Button on that object itself does not count.
  return outermost && ButtonBelow(*outermost) ? outermost : nullptr;
}

bool IsBoxRoot(const GameObject& o) {
  return BoxRootOf(o) == &o;
}

ModalBox* ModalBoxOf(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (auto* box = t->gameObject()->GetComponent<ModalBox>(); box && box->enabled()) return box;
  return nullptr;
}

}  // namespace pp
