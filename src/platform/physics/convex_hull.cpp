#include "platform/physics/convex_hull.h"

#include <algorithm>
#include <cmath>

namespace pp {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

std::vector<Vec2> Welded(const std::vector<Vec2>& points, float weldDistance) {
  std::vector<Vec2> kept;
  for (Vec2 p : points) {
    bool unique = std::none_of(kept.begin(), kept.end(),
                               [&](Vec2 q) { return (p - q).Length() < weldDistance; });
    if (unique) kept.push_back(p);
  }
  return kept;
}

}  // namespace

std::vector<Vec2> ConvexHull(const std::vector<Vec2>& points, float weldDistance) {
  std::vector<Vec2> p = Welded(points, weldDistance);
  if (p.size() < 3) return p;
  std::sort(p.begin(), p.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Andrew's monotone chain: lower hull left to right, then upper hull right to left.
  std::vector<Vec2> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  hull.resize(k - 1);  // the last corner repeats the first
  return hull;
}

float MinimumWidth(const std::vector<Vec2>& hull) {
  if (hull.size() < 3) return 0;
  // For a convex polygon the thinnest enclosing strip lies along one of its edges.
  float width = INFINITY;
  for (size_t i = 0; i < hull.size(); ++i) {
    Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
    float edge = (b - a).Length();
    float farthest = 0;
    for (Vec2 p : hull) farthest = std::max(farthest, std::fabs(Cross(a, b, p)) / edge);
    width = std::min(width, farthest);
  }
  return width;
}

}  // namespace pp
