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
// Assignment, which reuses a component for a new copy, makes the value fresh again: a type with
// a Renew() (or an owned object with one) renews in place and keeps what it has allocated.
template <class T>
struct Fresh {
  T value{};
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) {
    Renew();
    return *this;
  }

 private:
  void Renew() {
    if constexpr (requires { value.Renew(); }) {
      value.Renew();
    } else if constexpr (requires { value->Renew(); }) {
      if (value) value->Renew();
    } else {
      value = T{};
    }
  }
};

}  // namespace pp
