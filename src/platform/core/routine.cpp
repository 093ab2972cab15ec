/*
 * Logs errors that escape a routine and computes the deadline of timed waits.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/log/log.h"
#include "platform/time/time.h"

namespace pp {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing the current exception lets the handlers below sort it by type.
    throw;
  } catch (const std::exception& e) {
    Log(std::string("routine ended by an error: ") + e.what());
  } catch (...) {
    Log("routine ended by an unknown error");
  }
}

WaitAwaiter<WaitSecondsState> WaitForSeconds(float seconds) {
  // The deadline is fixed at the call, not at the co_await: 1.5 seconds requested at 10.0 gives
  // 11.5.
  return {{Time::timeAsDouble() + seconds}};
}

}  // namespace pp
