#include "platform/ui/ui_system.h"

#include "platform/core/input.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal_box.h"
#include "platform/ui/ui_layout.h"

namespace pp {
namespace {

bool IsControl(const Component& c) {
  return dynamic_cast<const Button*>(&c) || dynamic_cast<const InputField*>(&c);
}

bool IsInteractable(const Component& c) {
  if (!c.isActiveAndEnabled()) return false;
  if (const auto* b = dynamic_cast<const Button*>(&c)) return b->interactable;
  if (const auto* f = dynamic_cast<const InputField*>(&c)) return f->interactable;
  return false;
}

// Whether something on `o` catches a tap at `p`.
bool Catches(const GameObject& o, Vec2 p) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (const auto* b = dynamic_cast<const Button*>(c.get());
        b && b->interactable && b->Contains(p))
      return true;
    if (const auto* f = dynamic_cast<const InputField*>(c.get());
        f && f->interactable && f->Contains(p))
      return true;
    if (const auto* i = dynamic_cast<const Image*>(c.get());
        i && i->raycastTarget && UiRectContains(o.transform(), i->rectSize(), p))
      return true;
  }
  return false;
}

struct Landing {
  bool hit = false;
  int order = 0;
  Component* control = nullptr;        // may be disabled or not interactable
  const GameObject* object = nullptr;  // what caught it
};

// Visits in draw order, so among the catchers of the highest order the last one is on top.
void Visit(const GameObject& o, Component* control, Vec2 p, Landing& top) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (c->enabled() && IsControl(*c)) {
      control = c.get();
      break;
    }
  if (Catches(o, p)) {
    const int order = UiDrawOrder(o);
    if (!top.hit || order >= top.order) top = {true, order, control, &o};
  }
  for (const Transform* child : o.transform().children())
    Visit(*child->gameObject(), control, p, top);
}

}  // namespace

UiSystem* UiSystem::Current() {
  World* w = World::current();
  return w ? w->GetSystem<UiSystem>() : nullptr;
}

namespace {

Landing LandAt(const World& world, Vec2 p) {
  Landing top;
  for (auto& o : world.objects())
    if (!o->transform().parent() && o.get() != world.templateRoot()) Visit(*o, nullptr, p, top);
  return top;
}

}  // namespace

Component* UiSystem::ControlAt(Vec2 world) const {
  Landing top = LandAt(world_, world);
  return top.control && IsInteractable(*top.control) ? top.control : nullptr;
}

bool UiSystem::CatchesAt(Vec2 world) const {
  return LandAt(world_, world).hit;
}

void UiSystem::ProcessInput() {
  const InputFrame& frame = Input::frame();
  EventSystem::SetTapLandedOnUi(false);
  if (frame.pointerDown) Tap(frame.pointerWorld, frame.tapKey);
  Type();
}

void UiSystem::Tap(Vec2 world, bool tapKey) {
  Landing top = LandAt(world_, world);
  if (tapKey && top.hit && PressDefault(*top.object)) return;
  Component* control = top.control && IsInteractable(*top.control) ? top.control : nullptr;
  EventSystem::SetTapLandedOnUi(top.hit);
  EventSystem::SetSelectedGameObject(control ? control->gameObject() : nullptr);
  if (auto* button = dynamic_cast<Button*>(control)) button->Click();
  if (auto* field = dynamic_cast<InputField*>(control)) field->isFocused = true;
}

void UiSystem::Type() const {
  const InputFrame& frame = Input::frame();
  if (frame.text.empty() && frame.backspaces == 0 && !frame.submit) return;
  GameObject* selected = EventSystem::currentSelectedGameObject();
  auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
  if (field && field->isActiveAndEnabled() && field->isFocused) field->ApplyTyping(frame);
}

bool UiSystem::PressDefault(const GameObject& caught) {
  ModalBox* box = ModalBoxOf(caught);
  if (!box) {
    if (const GameObject* root = BoxRootOf(caught))
      LogMissing("box '" + root->name + "'", "a ModalBox naming its default button");
    return false;
  }
  EventSystem::SetTapLandedOnUi(true);
  if (Button* button = box->DefaultButton()) {
    EventSystem::SetSelectedGameObject(button->gameObject());
    button->Click();
  } else if (box->defaultButtons.empty()) {
    LogMissing(*box, "a default button");
  }
  return true;
}

bool UiSystem::ClickButton(Button& button) {
  if (!IsInteractable(button)) {
    Log("button '" + button.gameObject()->name +
        "' was not clicked: it is inactive, disabled or not interactable");
    return false;
  }
  EventSystem::SetSelectedGameObject(button.gameObject());
  button.Click();
  return true;
}

}  // namespace pp
