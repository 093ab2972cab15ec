/*
 * Runs a controller on its object. Parameter calls and Tick all reach the controller's runtime
 * through runtime(), which makes it on first need and renews it when the controller field points
 * elsewhere. Tick gives the runtime a short-lived sink, which writes curve values through the
 * bound tracks and turns events into operation calls on the object's components. The tracks belong
 * to the animator, not the sink, so bindings last from frame to frame.
 */
#include "platform/components/animator.h"

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/components/animation_system.h"
#include "platform/components/asset_traits.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace pp {
namespace {

// Writes clip values through the animator's bound tracks (bound again whenever the hierarchy
// has changed) and forwards events to the animated object's components.
class SceneSink : public IAnimationSink {
 public:
  SceneSink(GameObject& root, const AnimatorController& controller, AnimatorTracks& tracks)
      : root_(root), controller_(controller), tracks_(tracks) {}

  void SetProperty(size_t track, const CurveBinding&, float value) override {
    // The version is compared for every value rather than once a tick: an earlier write or event
    // in the same update may have changed the hierarchy, and the tracks hold plain pointers into
    // it.
    const uint64_t version = root_.world().hierarchyVersion();
    if (!tracks_.BoundTo(controller_, version)) tracks_.Bind(root_, controller_, version);
    tracks_.Apply(track, value);
  }

  // Calls the named operation on every component that has it with the same number of arguments; a
  // component whose operation takes another number is passed over.
  void FireEvent(const AnimationEvent& e) override {
    bool any = false;
    // Walks by index and reads the size again each time, because a handler may add components and
    // so invalidate iterators.
    for (size_t i = 0; i < root_.components().size(); ++i) {
      Component* c = root_.components()[i].get();
      const OpInfo* op = c->type().FindOp(e.functionName);
      if (!op || op->arity != e.args.size()) continue;
      // Set before the call, so a receiver that throws is logged as failed and not also as
      // missing.
      any = true;
      // An exception stops here, so the remaining components still get the event and the animation
      // update goes on.
      try {
        Json ignored;
        op->call(*c, e.args, LoadContext{}, ignored);
      } catch (const std::exception& ex) {
        Log("animation event " + e.functionName + " on " + root_.name + " failed: " + ex.what());
      }
    }
    if (!any) Log("animation event " + e.functionName + " has no receiver on " + root_.name);
  }

 private:
  GameObject& root_;
  const AnimatorController& controller_;
  AnimatorTracks& tracks_;
};

}  // namespace

PP_DEFINE_COMPONENT(Animator)

void Animator::Describe(ClassBuilder<Animator>& c) {
  c.Field("controller", &Animator::controller);
  c.Field("unscaledTime", &Animator::unscaledTime);
  c.Op("SetTrigger", &Animator::SetTrigger);
  c.Op("SetInteger", &Animator::SetInteger);
  c.Op("GetInteger", &Animator::GetInteger);
  c.Op("Play", &Animator::Play);
  c.Op("currentStateName", &Animator::currentStateName);
}

// Null only while no controller has ever been seen; clearing the field later leaves the existing
// runtime in use. Controllers are compared by address, so a new one is noticed at the next call of
// any kind, Tick included.
AnimatorRuntime* Animator::runtime() {
  if (!controller) return runtime_.value.get();
  if (!runtime_.value)
    runtime_.value = std::make_unique<AnimatorRuntime>(controller);
  else if (&runtime_.value->controller() != controller.get())  // a reused animator's new one
    runtime_.value->Renew(controller);
  return runtime_.value.get();
}

void Animator::OnEnable() {
  if (AnimationSystem* s = AnimationSystem::Current()) s->Register(this);
  // Re-enabling starts over from the default state, as a freshly shown object does.
  if (wasEnabled_.value)
    if (AnimatorRuntime* r = runtime()) r->Rebind();
  // Set last, so the first enabling skips the Rebind above and a state or trigger chosen before it
  // is kept.
  wasEnabled_.value = true;
}

void Animator::SetTrigger(std::string_view name) {
  if (auto* r = runtime()) r->SetTrigger(name);
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* r = runtime()) r->ResetTrigger(name);
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* r = runtime()) r->SetInteger(name, value);
}
// Without a runtime the answer is 0, which a caller cannot tell from a parameter that holds 0.
int Animator::GetInteger(std::string_view name) {
  auto* r = runtime();
  return r ? r->GetInteger(name) : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (auto* r = runtime()) r->SetBool(name, value);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* r = runtime()) r->SetFloat(name, value);
}
void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
  if (auto* r = runtime()) r->Play(state, normalizedTime);
}
std::string Animator::currentStateName() {
  auto* r = runtime();
  return r ? r->CurrentStateName() : std::string();
}

void Animator::Tick(float dt) {
  AnimatorRuntime* r = runtime();
  if (!r) return;
  // The sink keeps references to the object, controller and tracks, so it must not outlive this
  // call.
  SceneSink sink(*gameObject(), r->controller(), tracks_.value);
  r->Update(dt, sink);
}

}  // namespace pp
