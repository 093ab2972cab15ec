/*
 * Keeps a list of live tap targets and turns each frame's input into selection, clicks and typing.
 * ProcessInput hands a tap to Tap, which asks LandAt for the topmost catching object and the
 * control that answers for it, then hands typed text to Type. The selection and the tap-landed
 * flag live in EventSystem, where InputField also reads the selection to notice that it lost
 * focus. Targets are held as raw pointers, so a component must be removed before it is destroyed.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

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

// The first enabled Button or InputField on `o`, else on the nearest object above it.
Component* ControlOf(const GameObject& o) {
  // The search ends at the first enabled control even if that one is not interactable, so the tap
  // is not passed on to a control further up.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (c->enabled() && IsControl(*c)) return c.get();
  return nullptr;
}

// `o` and the objects above it, from its scene root down.
void PathFromRoot(const GameObject& o, std::vector<const Transform*>& out) {
  out.clear();
  for (const Transform* t = &o.transform(); t; t = t->parent()) out.push_back(t);
  std::reverse(out.begin(), out.end());
}

size_t IndexAmong(const std::vector<Transform*>& siblings, const Transform* t) {
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin());
}

// Whether a walk of the scene in draw order (roots in creation order, each object before its
// children, children in order) reaches `a` after `b`.
bool DrawnAfter(const World& world, const GameObject& a, const GameObject& b) {
  // The two paths are scratch buffers that keep their capacity between calls; PathFromRoot clears
  // them before filling.
  static thread_local std::vector<const Transform*> pa, pb;
  PathFromRoot(a, pa);
  PathFromRoot(b, pb);
  // Objects under different roots are ordered by whichever root comes first in the world's list.
  if (pa.front() != pb.front()) {
    for (auto& o : world.objects()) {
      if (&o->transform() == pa.front()) return false;
      if (&o->transform() == pb.front()) return true;
    }
    return false;
  }
  size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == pa.size()) return false;  // `a` is `b` or above it
  if (i == pb.size()) return true;   // `b` is above `a`
  // The roots matched, so i is at least 1 and pa[i - 1] is the last shared ancestor. For
  // root/panel/x against root/menu/y, i is 1 and the places of panel and menu among root's
  // children decide.
  const std::vector<Transform*>& siblings = pa[i - 1]->children();
  return IndexAmong(siblings, pa[i]) > IndexAmong(siblings, pb[i]);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  targets_.reserve(64);
  hits_.reserve(8);
  // Components enabled before this system could be found in the world had their AddTarget ignored,
  // so they are gathered here; Add passes over the kinds that are not targets.
  for (auto& o : world.objects())
    if (o->activeInHierarchy() && !o->isDestroyed())
      for (auto& c : o->components())
        if (c->isActiveAndEnabled()) Add(*c);
}

UiSystem* UiSystem::Current() {
  World* w = World::current();
  return w ? w->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::AddTarget(Component& target) {
  if (UiSystem* ui = target.world() ? target.world()->GetSystem<UiSystem>() : nullptr)
    ui->Add(target);
}

void UiSystem::RemoveTarget(Component& target) {
  if (UiSystem* ui = target.world() ? target.world()->GetSystem<UiSystem>() : nullptr)
    ui->Remove(target);
}

void UiSystem::Add(Component& c) {
  // The kind is settled once here, which lets Catches use static_cast in every hit test.
  Kind kind;
  if (dynamic_cast<Button*>(&c))
    kind = Kind::Button;
  else if (dynamic_cast<InputField*>(&c))
    kind = Kind::InputField;
  else if (dynamic_cast<Image*>(&c))
    kind = Kind::Image;
  else
    return;
  // A component may arrive both from the constructor's scan and from its own OnEnable; it is
  // listed once.
  for (const Target& t : targets_)
    if (t.component == &c) return;
  targets_.push_back({&c, kind});
}

void UiSystem::Remove(Component& c) {
  std::erase_if(targets_, [&c](const Target& t) { return t.component == &c; });
}

bool UiSystem::Catches(const Target& t, Vec2 p) {
  switch (t.kind) {
    case Kind::Button: {
      const auto* b = static_cast<const Button*>(t.component);
      // A button that is not interactable catches nothing by its own area, but a raycast image on
      // it still can. The tap then counts as landing on the UI and clears the selection.
      return b->interactable && b->Contains(p);
    }
    case Kind::InputField: {
      const auto* f = static_cast<const InputField*>(t.component);
      return f->interactable && f->Contains(p);
    }
    case Kind::Image: {
      const auto* i = static_cast<const Image*>(t.component);
      return i->raycastTarget && UiRectContains(i->gameObject()->transform(), i->rectSize(), p);
    }
  }
  return false;
}

// Among the objects that catch `p`, the one of the highest draw order that is drawn last.
UiSystem::Landing UiSystem::LandAt(Vec2 p) const {
  hits_.clear();
  for (const Target& t : targets_) {
    if (!t.component->enabled() || !Catches(t, p)) continue;
    const GameObject* o = t.component->gameObject();
    // A button with an image on the same object can catch the point twice, yet the object is
    // compared only once.
    if (std::find(hits_.begin(), hits_.end(), o) == hits_.end()) hits_.push_back(o);
  }
  if (hits_.empty()) return {};
  const GameObject* top = hits_.front();
  int topOrder = UiDrawOrder(*top);
  for (size_t i = 1; i < hits_.size(); ++i) {
    const int order = UiDrawOrder(*hits_[i]);
    // With orders 5, 7, 7 the second object beats the first outright, and the third replaces the
    // second only if it is drawn later.
    if (order > topOrder || (order == topOrder && DrawnAfter(world_, *hits_[i], *top))) {
      top = hits_[i];
      topOrder = order;
    }
  }
  // Only the top object is asked for a control; whatever lies beneath it gets nothing, even when
  // this one has none.
  return {true, ControlOf(*top), top};
}

Component* UiSystem::ControlAt(Vec2 world) const {
  Landing top = LandAt(world);
  return top.control && IsInteractable(*top.control) ? top.control : nullptr;
}

bool UiSystem::CatchesAt(Vec2 world) const {
  // Any catching target settles the answer, so the ordering work of LandAt is not needed.
  for (const Target& t : targets_)
    if (t.component->enabled() && Catches(t, world)) return true;
  return false;
}

void UiSystem::ProcessInput() {
  const InputFrame& frame = Input::frame();
  // Cleared first, so that a frame without a tap does not keep the last one's result.
  EventSystem::SetTapLandedOnUi(false);
  if (frame.pointerDown) Tap(frame.pointerWorld, frame.tapKey);
  // Typing follows the tap, so a field focused in this frame also receives this frame's text.
  Type();
}

void UiSystem::Tap(Vec2 world, bool tapKey) {
  Landing top = LandAt(world);
  // When this returns true, PressDefault has already set the tap flag and dealt with the
  // selection.
  if (tapKey && top.hit && PressDefault(*top.object)) return;
  Component* control = top.control && IsInteractable(*top.control) ? top.control : nullptr;
  EventSystem::SetTapLandedOnUi(top.hit);
  // Selected before the click, so the click's handlers see this button as selected and a selection
  // they make themselves stands.
  EventSystem::SetSelectedGameObject(control ? control->gameObject() : nullptr);
  if (auto* button = dynamic_cast<Button*>(control)) button->Click();
  if (auto* field = dynamic_cast<InputField*>(control)) field->isFocused = true;
}

void UiSystem::Type() const {
  const InputFrame& frame = Input::frame();
  if (frame.text.empty() && frame.backspaces == 0 && !frame.submit) return;
  GameObject* selected = EventSystem::currentSelectedGameObject();
  auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
  // Selection alone is not enough: a field selected from code without isFocused takes no typing.
  if (field && field->isActiveAndEnabled() && field->isFocused) field->ApplyTyping(frame);
}

bool UiSystem::PressDefault(const GameObject& caught) {
  ModalBox* box = ModalBoxOf(caught);
  if (!box) {
    // A panel that only looks like a box is logged, and the key then acts as an ordinary tap.
    if (const GameObject* root = BoxRootOf(caught))
      LogMissing("box '" + root->name + "'", "a ModalBox naming its default button");
    return false;
  }
  // Set before a button is looked for, since the box takes the key even when it has nothing to
  // press.
  EventSystem::SetTapLandedOnUi(true);
  if (Button* button = box->DefaultButton()) {
    EventSystem::SetSelectedGameObject(button->gameObject());
    button->Click();
  } else if (box->defaultButtons.empty()) {
    // Only an empty list is logged; a list whose buttons are all hidden is a normal state.
    LogMissing(*box, "a default button");
  }
  return true;
}

bool UiSystem::ClickButton(Button& button) {
  // No hit test is made, so a button covered by another element is clicked as well, and the
  // tap-landed flag stays as it was.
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
