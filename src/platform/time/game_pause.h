#pragma once
// Stops game time for as long as any reason holds it (a video on screen, the window out of
// focus). A frame that begins paused has no game time: Time::deltaTime() is 0, Time::time()
// stands still, physics takes no step, delayed calls, routines, animators and timers wait, and
// every playing audio source holds its place. Updates, input and drawing go on, and Time's
// unscaled clock keeps running for what must move during the pause. A change takes effect when
// the next frame begins.
#include <string>
#include <string_view>
#include <vector>

namespace pp {

class GamePause {
 public:
  // Holds (on) or releases (off) the pause for `reason`; each reason counts once.
  static void Set(std::string_view reason, bool on);
  static bool IsPaused() { return !reasons_.empty(); }
  static bool IsHeldBy(std::string_view reason);
  // Some reason other than `reason` holds it.
  static bool IsHeldOtherThan(std::string_view reason);
  // No reason holds it, as when a process starts.
  static void Reset() { reasons_.clear(); }

 private:
  static std::vector<std::string> reasons_;
};

}  // namespace pp
