/*
 * Runs a button's click handlers and finds buttons by what their click does. Enabling and
 * disabling add the button to UiSystem's targets and remove it, while the hit test is left to
 * UiRectContains. ButtonsRunning walks a world's buttons and filters them through Runs.
 */
#include "platform/ui/button.h"

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace pp {

PP_DEFINE_COMPONENT(Button)

void Button::Describe(ClassBuilder<Button>& c) {
  c.Field("size", &Button::size);
  c.Field("interactable", &Button::interactable);
  c.Field("onClick", &Button::onClick);
  c.Op("Click", &Button::Click);
}

void Button::Click() {
  // Handlers may change this button, its list or its object: run from copies.
  const std::vector<ClickBinding> handlers = onClick;
  // Built before the loop, since a handler may destroy the object whose name it reads; from here
  // on only locals are used.
  const std::string where = "button '" + gameObject()->name + "'";
  for (const ClickBinding& h : handlers) h.Invoke(where);
}

bool Button::Contains(Vec2 world) const {
  return UiRectContains(gameObject()->transform(), size, world);
}

void Button::OnEnable() {
  UiSystem::AddTarget(*this);
}

void Button::OnDisable() {
  UiSystem::RemoveTarget(*this);
}

bool Button::Runs(std::string_view type, std::string_view op) const {
  // Compares names only: the handler's target is not looked at, so a match does not mean that
  // Invoke will succeed.
  for (const ClickBinding& h : onClick)
    if (h.component == type && h.method == op) return true;
  return false;
}

std::vector<Button*> ButtonsRunning(const World& world, std::string_view type,
                                    std::string_view op) {
  std::vector<Button*> found;
  ButtonsRunning(world, type, op, found);
  return found;
}

void ButtonsRunning(const World& world, std::string_view type, std::string_view op,
                    std::vector<Button*>& out) {
  out.clear();
  world.FindFirstWhere(Button::StaticType(), [&](Component& c) {
    auto* b = static_cast<Button*>(&c);
    if (b->interactable && b->isActiveAndEnabled() && b->Runs(type, op)) out.push_back(b);
    return false;  // visit them all
  });
}

}  // namespace pp
