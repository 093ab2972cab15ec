/*
 * Lets a routine sleep until an HTTP request finishes: the awaiter looks once on the spot and, if
 * that fails, leaves a predicate in the routine's promise that repeats the look. Both use the same
 * AnswerWait, so the first look already counts toward the budget.
 */
#include "ranking/answer_wait.h"

#include <limits>
#include <utility>

#include "platform/time/time.h"
#include "state/modules.h"

namespace pp {

RequestTiming SharedRequestTiming() {
  return {Modules::requestTime, Modules::maxTime};
}

AnswerWait::AnswerWait(HttpRequestPtr request, RequestTiming timing)
    : request_(std::move(request)),
      timing_(timing),
      nextLook_(-std::numeric_limits<double>::infinity()) {}

bool AnswerWait::Ready(double now) {
  // With the defaults, a look at 5.0 s that finds nothing blocks further looks until about 5.1 s.
  if (now < nextLook_) return false;
  if (request_->isDone()) return true;
  if (runTime_ < timing_.maxTime) {
    runTime_ += timing_.requestTime;
    ++polls_;
    nextLook_ = now + timing_.requestTime;
  }
  return false;
}

bool AnswerAwaiter::await_ready() {
  return wait_->Ready(Time::timeAsDouble());
}

void AnswerAwaiter::await_suspend(Routine::Handle h) {
  h.promise().wait = WaitUntilState{[wait = wait_] { return wait->Ready(Time::timeAsDouble()); }};
}

std::string AnswerAwaiter::await_resume() const {
  return wait_->request().text();
}

AnswerAwaiter AwaitAnswer(HttpRequestPtr request, RequestTiming timing) {
  return AnswerAwaiter(std::make_shared<AnswerWait>(std::move(request), timing));
}

}  // namespace pp
