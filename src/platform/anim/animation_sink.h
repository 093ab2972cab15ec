#pragma once
// Receives what an AnimatorRuntime produces in one update. The scene side implements it: it
// resolves paths and property names against the animated object and calls operations by name.
#include <cstddef>

namespace pp {

struct CurveBinding;
struct AnimationEvent;

class IAnimationSink {
 public:
  virtual ~IAnimationSink() = default;
  // `track` numbers `binding` across the controller (AnimatorState::firstTrack), so the sink
  // can resolve each binding once and look it up by number afterwards.
  virtual void SetProperty(size_t track, const CurveBinding& binding, float value) = 0;
  virtual void FireEvent(const AnimationEvent& event) = 0;
};

}  // namespace pp
