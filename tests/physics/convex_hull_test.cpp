/*
 * Checks the hull and width helpers on small shapes whose answers can be worked out by hand.
 */
#include "platform/physics/convex_hull.h"

#include <gtest/gtest.h>

namespace pp {
namespace {

// (1.0001, 1) lies within 0.005 of (1, 1) and merges with it, (0.5, 0) lies on an edge and (0.5,
// 0.5) inside. The comparison also fixes the starting corner and the order.
TEST(ConvexHull, DropsInnerCollinearAndWeldedPointsAndRunsCounterClockwise) {
  std::vector<Vec2> points = {{1, 1},    {0, 0}, {0.5f, 0.5f}, {1, 0},
                              {0.5f, 0}, {0, 1}, {1.0001f, 1}};
  std::vector<Vec2> hull = ConvexHull(points, 0.005f);
  ASSERT_EQ(hull.size(), 4u);
  std::vector<Vec2> expected = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(hull, expected);
}

TEST(ConvexHull, DegenerateInputGivesFewerThanThreeCorners) {
  EXPECT_LT(ConvexHull({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0.005f).size(), 3u);
  EXPECT_LT(ConvexHull({{0, 0}, {0.001f, 0}, {0, 0.001f}}, 0.005f).size(), 3u);
  EXPECT_TRUE(ConvexHull({}, 0.005f).empty());
}

TEST(ConvexHull, MinimumWidthIsTheThinnestStrip) {
  EXPECT_FLOAT_EQ(MinimumWidth({{0, 0}, {2, 0}, {2, 1}, {0, 1}}), 1.0f);
  // A right triangle with legs 3 and 4: thinnest across the hypotenuse, 12 / 5.
  EXPECT_NEAR(MinimumWidth({{0, 0}, {4, 0}, {0, 3}}), 2.4f, 1e-5f);
  // Two points enclose no area, so the width is zero.
  EXPECT_EQ(MinimumWidth({{0, 0}, {1, 0}}), 0.0f);
}

}  // namespace
}  // namespace pp
