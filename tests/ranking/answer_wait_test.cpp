// The form waiting rule, driven by hand with requests finished by the test.
#include "ranking/answer_wait.h"

#include <gtest/gtest.h>

#include <optional>

#include "ranking_world.h"

namespace pp::test {
namespace {

HttpRequestPtr Pending() {
  return std::make_shared<HttpRequest>("http://127.0.0.1:1/x");
}

// Looks at `wait` once per frame of `dt` from t = 0 up to (excluding) `until`; returns the time of
// the first look that was ready.
std::optional<double> FirstReady(AnswerWait& wait, double from, double until, double dt) {
  for (double t = from; t < until; t += dt)
    if (wait.Ready(t)) return t;
  return std::nullopt;
}

TEST(AnswerWaitTest, DefaultsPollExactlyOneHundredTimesThenWaitForTheAnswer) {
  auto request = Pending();
  AnswerWait wait(request, RequestTiming{});
  EXPECT_FALSE(FirstReady(wait, 0, 15, 0.02));
  EXPECT_EQ(wait.polls(), 100);
  EXPECT_GE(wait.runTime(), 10.0f);
  // An answer that comes after 15 s is still read, at the next frame.
  request->Finish(200, "Done", "");
  EXPECT_TRUE(wait.Ready(15.02));
  EXPECT_EQ(wait.polls(), 100);
}

TEST(AnswerWaitTest, WhileTheBudgetLastsAnAnswerIsSeenOnlyAtThePollAfterIt) {
  auto request = Pending();
  AnswerWait wait(request, RequestTiming{0.1f, 10});
  EXPECT_FALSE(wait.Ready(0));  // the look at send time, then every 0.1 s
  request->Finish(200, "Done", "");
  EXPECT_FALSE(wait.Ready(0.09));
  EXPECT_TRUE(wait.Ready(0.11));
  EXPECT_EQ(wait.polls(), 1);
}

TEST(AnswerWaitTest, TheBudgetFollowsTheTimingValues) {
  struct Case {
    RequestTiming timing;
    int polls;
  };
  for (const Case& c : {Case{{0.5f, 2}, 4}, Case{{0.25f, 0.2f}, 1}, Case{{0.1f, 0}, 0}}) {
    AnswerWait wait(Pending(), c.timing);
    EXPECT_FALSE(FirstReady(wait, 0, 10, 0.01));
    EXPECT_EQ(wait.polls(), c.polls) << c.timing.requestTime << " / " << c.timing.maxTime;
  }
}

Routine ReadAnswer(HttpRequestPtr request, std::optional<std::string>* out) {
  *out = co_await AwaitAnswer(std::move(request), RequestTiming{});
}

class AwaitAnswerTest : public RankingWorld {};

TEST_F(AwaitAnswerTest, TheRoutineReadsTheTextAndAFailureAsEmpty) {
  struct Case {
    std::string body, error, read;
  };
  for (const Case& c : {Case{"Done", "", "Done"}, Case{"", "", ""},
                        Case{"Done", "http://x: connection refused", ""}}) {
    auto request = Pending();
    std::optional<std::string> read;
    Start(ReadAnswer(request, &read));
    StepFrames(3);
    EXPECT_FALSE(read);
    request->Finish(200, c.body, c.error);
    ASSERT_TRUE(StepUntil([&] { return read.has_value(); }));
    EXPECT_EQ(*read, c.read) << c.body << " / " << c.error;
  }
}

TEST_F(AwaitAnswerTest, AFinishedRequestIsReadWithoutWaiting) {
  auto request = Pending();
  request->Finish(200, "null", "");
  std::optional<std::string> read;
  Start(ReadAnswer(request, &read));
  EXPECT_EQ(read, "null");
}

}  // namespace
}  // namespace pp::test
