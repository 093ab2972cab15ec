/*
 * Checks the random draws by sampling them many times from fixed seeds, so a run gives the same
 * result each time.
 */
#include "platform/time/random.h"

#include <gtest/gtest.h>

#include <map>

namespace pp {
namespace {

TEST(RandomTest, IntegerDrawsFollowTheBoundsRule) {
  struct Case {
    int a, b, lo, hi;
  } cases[] = {
      {0, 5, 0, 4},            // lower included, upper excluded
      {300, -300, -299, 300},  // reversed bounds give b + 1 .. a
      {4, 0, 1, 4},           {100, -100, -99, 100}, {7, 7, 7, 7},  // equal bounds
      {0, 1, 0, 0},
  };
  Random::InitState(42);
  for (const Case& c : cases) {
    std::map<int, int> seen;
    // The widest case has 600 possible values, about 33 draws for each, so a value that never
    // turns up points to a wrong range rather than bad luck.
    for (int i = 0; i < 20000; ++i) ++seen[Random::Range(c.a, c.b)];
    EXPECT_EQ(seen.begin()->first, c.lo) << c.a << "," << c.b;
    EXPECT_EQ(seen.rbegin()->first, c.hi) << c.a << "," << c.b;
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1);
  }
}

TEST(RandomTest, DrawsAreUniformAndSeedReproduces) {
  Random::InitState(7);
  int counts[5] = {};
  for (int i = 0; i < 50000; ++i) ++counts[Random::Range(0, 5)];
  // The spread to expect is about 89 draws, so 400 leaves more than four times that.
  for (int c : counts) EXPECT_NEAR(c, 10000, 400);
  Random::InitState(99);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);
}

TEST(RandomTest, FloatDrawsIncludeBothEnds) {
  Random::InitState(1);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::Range(2.2f, 7.2f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 2.2f);
  EXPECT_LE(hi, 7.2f);
  // The last hundredth of a range 5 wide gets about 400 of the 200000 draws.
  EXPECT_LT(lo, 2.21f);
  EXPECT_GT(hi, 7.19f);
  EXPECT_FLOAT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace pp
