// When the bot judges a throw worth making: a fruit surely cut and no bomb near the blade, or,
// once it has run out of patience, any fruit surely cut.
#include "autoplay/throw_planner.h"

#include <gtest/gtest.h>

#include <vector>

namespace pp {
namespace {

TargetMotion Still(Vec2 at, bool bomb) {
  TargetMotion t;
  t.position = at;
  t.bomb = bomb;
  return t;
}

TEST(WorthThrowing, NeedsASureCutAndNoBombUnlessItRisksThem) {
  KnifeFlight flight;
  flight.start = {0, -2.5f};
  flight.turnDegPerSecond = 0;
  const TargetMotion fruitAbove = Still({0, 1}, false);
  const TargetMotion fruitAside = Still({2, 1}, false);
  const TargetMotion bombAbove = Still({0, 2}, true);
  const TargetMotion bombAside = Still({-2, 2}, true);
  const struct {
    const char* what;
    std::vector<TargetMotion> targets;
    bool careful, risking;
  } cases[] = {
      {"nothing to cut", {}, false, false},
      {"a fruit in the way", {fruitAbove}, true, true},
      {"a fruit out of the way", {fruitAside}, false, false},
      {"a fruit and a bomb in the way", {bombAbove, fruitAbove}, false, true},
      {"a fruit in the way, a bomb aside", {fruitAbove, bombAside}, true, true},
      {"only a bomb in the way", {bombAbove, fruitAside}, false, false},
  };
  const Reach reach;
  for (const auto& c : cases) {
    EXPECT_EQ(WorthThrowing(flight, c.targets, reach, false), c.careful) << c.what;
    EXPECT_EQ(WorthThrowing(flight, c.targets, reach, true), c.risking) << c.what << ", risking";
  }
}

TEST(WorthThrowing, AMovingFruitIsMetWhereItWillBe) {
  KnifeFlight flight;
  flight.start = {0, -2.5f};
  flight.turnDegPerSecond = 0;
  TargetMotion passing = Still({-1, 1}, false);
  passing.velocity = {6, 0};  // crosses the knife's line as the blade gets there
  TargetMotion leaving = Still({0, 1}, false);
  leaving.velocity = {8, 0};  // gone before the blade arrives
  EXPECT_TRUE(WorthThrowing(flight, {passing}, Reach{}, false));
  EXPECT_FALSE(WorthThrowing(flight, {leaving}, Reach{}, false));
}

}  // namespace
}  // namespace pp
