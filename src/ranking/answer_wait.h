#pragma once
// The waiting rule of every score-server form request. While the request is unfinished and the
// counter runTime is below maxTime, add requestTime to runTime and look again requestTime
// seconds later; once the budget is spent, look every frame until the request finishes,
// however long that takes. Requests are never cancelled and nothing is retried.
//
// In a routine:  std::string answer = co_await AwaitAnswer(SendForm(url, fields), timing);
#include <memory>
#include <string>

#include "platform/core/routine.h"
#include "ranking/server_request.h"

namespace pp {

struct RequestTiming {
  float requestTime = 0.1f;  // seconds between looks while the budget lasts
  float maxTime = 10;        // the polling budget, seconds
};

// The timing the shared state sets for every request (Modules' requestTime and maxTime).
RequestTiming SharedRequestTiming();

class AnswerWait {
 public:
  AnswerWait(HttpRequestPtr request, RequestTiming timing);

  // One look at game time `now` (called once a frame); true once the answer may be read.
  // runTime is counted in single precision, so the defaults poll exactly 100 times.
  bool Ready(double now);

  float runTime() const { return runTime_; }
  int polls() const { return polls_; }
  const HttpRequest& request() const { return *request_; }

 private:
  HttpRequestPtr request_;
  RequestTiming timing_;
  float runTime_ = 0;
  int polls_ = 0;
  double nextLook_;
};

// Awaits the answer of a form request; the result is its text, empty when the request failed
// in the network or with an HTTP error (the HTTP client logs those).
class AnswerAwaiter {
 public:
  explicit AnswerAwaiter(std::shared_ptr<AnswerWait> wait) : wait_(std::move(wait)) {}
  bool await_ready();
  void await_suspend(Routine::Handle h);
  std::string await_resume() const;

 private:
  std::shared_ptr<AnswerWait> wait_;
};

AnswerAwaiter AwaitAnswer(HttpRequestPtr request, RequestTiming timing);

}  // namespace pp
