#pragma once
// A world-wide service the frame loop drives (physics, input routing, animation, drawing).

namespace pp {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FixedStep(float /*dt*/) {}
  virtual void ProcessInput() {}
  virtual void Animate(float /*dt*/) {}
  virtual void Render() {}
  virtual void EndFrame() {}
};

// Per-instance state that a template copy does not take (a copy starts from the default).
template <class T>
struct Fresh {
  T value{};
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) { return *this; }
};

}  // namespace pp
