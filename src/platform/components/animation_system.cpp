#include "platform/components/animation_system.h"

#include <algorithm>

#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

namespace pp {

AnimationSystem* AnimationSystem::Current() {
  World* w = World::current();
  return w ? w->GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Register(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
    animators_.emplace_back(a);
}

void AnimationSystem::Register(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.emplace_back(s);
}

void AnimationSystem::Animate(float dt) {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  const float unscaledDt = Time::unscaledDeltaTime();
  // Event handlers may enable more animators: walk by index over the ones known now.
  for (size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i].get(); a && a->isActiveAndEnabled())
      a->Tick(a->unscaledTime ? unscaledDt : dt);
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  if (Time::paused() != holding_) HoldSources(Time::paused());
  // A held source does not move; one started during a pause plays on the unscaled clock.
  for (auto& s : sources_) s->Advance(unscaledDt);
}

void AnimationSystem::HoldSources(bool hold) {
  holding_ = hold;
  if (hold) {
    for (auto& s : sources_)
      if (s->isPlaying()) {
        s->Pause();
        held_.push_back(s);
      }
    return;
  }
  // A source stopped or restarted meanwhile is left as the game made it.
  for (auto& r : held_)
    if (AudioSource* s = r.get(); s && s->isPaused()) s->UnPause();
  held_.clear();
}

}  // namespace pp
