/*
 * Forwards a component's requests to its owning object and that object's world. Delayed calls and
 * coroutines go to the world's scheduler, with the component passed along. The scheduler methods
 * dereference world(), which is null without an owner, so the component must be attached first.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

namespace pp {

Transform* Component::transform() const {
  return owner_ ? &owner_->transform() : nullptr;
}

World* Component::world() const {
  return owner_ ? &owner_->world() : nullptr;
}

bool Component::TypeHasUpdate() const {
  return type().hasUpdate;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !pendingRemoval_;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored, so on an inactive object it alone changes and the world is not
  // told.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (on)
    owner_->world().EnableComponent(*this);
  else
    owner_->world().DisableComponent(*this);
}

void Component::Invoke(std::string_view op, float delay) {
  // The scheduler gets an absolute time: at time 10 a delay of 2.5 passes 12.5.
  world()->scheduler().Invoke(this, std::string(op), Time::timeAsDouble() + delay);
}

void Component::InvokeRepeating(std::string_view op, float delay, float every) {
  world()->scheduler().Invoke(this, std::string(op), Time::timeAsDouble() + delay, every);
}

void Component::CancelInvoke(std::string_view op) {
  world()->scheduler().CancelInvoke(this, op);
}

bool Component::IsInvoking(std::string_view op) const {
  return world()->scheduler().IsInvoking(this, op);
}

void Component::StartCoroutine(Routine routine) {
  world()->scheduler().StartRoutine(this, std::move(routine));
}

void Component::StopAllCoroutines() {
  world()->scheduler().StopRoutines(this);
}

}  // namespace pp
