#pragma once
// Suspended routines as C++20 coroutines. A routine belongs to the component that starts it
// and is ended silently (its frame destroyed, never resumed) when that object is disabled or
// destroyed.
#include <coroutine>
#include <functional>
#include <utility>
#include <variant>

namespace pp {

struct WaitNextFrame {};
struct WaitSecondsState {
  double until;
};
struct WaitEndOfFrameState {};
struct WaitUntilState {
  std::function<bool()> done;
};
using WaitState =
    std::variant<WaitNextFrame, WaitSecondsState, WaitEndOfFrameState, WaitUntilState>;

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Awaiters. Each records what the routine waits for; the scheduler resumes it when that holds.
template <class State>
struct WaitAwaiter {
  State state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};

// Resumes at the first frame whose time is at least `seconds` after now.
WaitAwaiter<WaitSecondsState> WaitForSeconds(float seconds);
// Resumes after this frame has been drawn, before destroyed objects are swept.
inline WaitAwaiter<WaitEndOfFrameState> WaitForEndOfFrame() {
  return {{}};
}
// Resumes at the first frame (checked once a frame) at which `done` returns true.
inline WaitAwaiter<WaitUntilState> WaitUntil(std::function<bool()> done) {
  return {{std::move(done)}};
}
inline WaitAwaiter<WaitNextFrame> NextFrame() {
  return {{}};
}

}  // namespace pp
