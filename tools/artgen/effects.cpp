/*
 * Works in place on whole canvases, turning alpha into flags, flags into distances and distances
 * into soft edges. Outline and KeepLargestPart both start from AlphaMask at 0.5 and end by
 * clamping a DistanceTo field, so coverage fades over about a pixel. Blur runs separable box
 * passes over a cropped part, and DropShadow tints a shifted silhouette, blurs it and puts it
 * underneath. Nothing is kept between calls.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pp::artgen {

namespace {

// Averages one row or column with a running sum: moving from i to i + 1 adds sample i + r + 1 and
// drops i - r. The samples are first copied to `line`, because px is overwritten while older
// values are still needed.
void BoxPass(std::vector<Premul>& px, int count, int stride, int start, int r,
             std::vector<Premul>& line) {
  line.assign(count, Premul{});
  for (int i = 0; i < count; ++i) line[i] = px[start + i * stride];
  Premul sum;
  float norm = 1.0f / static_cast<float>(2 * r + 1);
  auto at = [&](int i) { return i < 0 || i >= count ? Premul{} : line[i]; };
  for (int i = -r; i <= r; ++i) sum = sum + at(i);
  for (int i = 0; i < count; ++i) {
    px[start + i * stride] = sum * norm;
    sum = sum + at(i + r + 1) + at(i - r) * -1.0f;
  }
}

// One-dimensional squared distance transform of sampled function f (Felzenszwalb-Huttenlocher).
// Pixels far from any feature hold kFar, a large finite value, so the arithmetic stays finite.
constexpr double kFar = 1e20;

// Builds the lower envelope of the parabolas rooted at each q: v[k] is the root of piece k, which
// is lowest from z[k] to z[k + 1]. A new parabola pops the pieces it hides, and z[0] = -infinity
// stops that loop because crossings are finite. v needs room for n entries and z for n + 1.
void Transform1D(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& v,
                 std::vector<double>& z) {
  int n = static_cast<int>(f.size());
  constexpr double kInf = std::numeric_limits<double>::infinity();
  auto cross = [&](int q, int p) {
    return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) /
           (2.0 * (q - p));
  };
  int k = 0;
  v[0] = 0;
  z[0] = -kInf;
  z[1] = kInf;
  for (int q = 1; q < n; ++q) {
    double s = cross(q, v[k]);
    while (s <= z[k]) s = cross(q, v[--k]);
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kInf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    double dq = q - v[k];
    d[q] = dq * dq + f[v[k]];
  }
}

}  // namespace

void Blur(Canvas& canvas, float radius) {
  if (radius <= 0.3f) return;
  // Three box passes of width w approximate a Gaussian of sigma ~ radius / 2.
  int r = std::max(1, static_cast<int>(std::lround(radius / 2.0f)));
  // Only the visible part and the margin it spreads into need work.
  RectI b = canvas.OpaqueBounds(0);
  if (b.w == 0) return;
  // Three passes of reach r spread the picture by 3 * r pixels: radius 8 gives r = 4 and a margin
  // of 13. A margin below 3 * r would cut off the soft edge.
  int margin = 3 * r + 1;
  int x0 = std::max(0, b.x - margin), y0 = std::max(0, b.y - margin);
  int x1 = std::min(canvas.width(), b.x + b.w + margin);
  int y1 = std::min(canvas.height(), b.y + b.h + margin);
  Canvas part = canvas.Crop({x0, y0, x1 - x0, y1 - y0});
  int w = part.width(), h = part.height();
  std::vector<Premul>& px = part.pixels();
  std::vector<Premul> line;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) BoxPass(px, w, 1, y * w, r, line);
    for (int x = 0; x < w; ++x) BoxPass(px, h, w, x, r, line);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) canvas.At(x0 + x, y0 + y) = part.At(x, y);
}

std::vector<float> DistanceTo(const std::vector<uint8_t>& feature, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<double> grid(feature.size());
  for (size_t i = 0; i < feature.size(); ++i) grid[i] = feature[i] ? 0.0 : kFar;
  int n = std::max(width, height);
  std::vector<double> f, d, z(n + 1);
  std::vector<int> v(n);
  auto run = [&](int count, int stride, int start) {
    f.resize(count);
    d.resize(count);
    for (int i = 0; i < count; ++i) f[i] = grid[start + i * stride];
    Transform1D(f, d, v, z);
    for (int i = 0; i < count; ++i) grid[start + i * stride] = d[i];
  };
  // Columns leave squared vertical distances in the grid; the row pass takes those as its input
  // and adds the horizontal part.
  for (int x = 0; x < width; ++x) run(height, width, x);
  for (int y = 0; y < height; ++y) run(width, 1, y * width);
  std::vector<float> out(grid.size());
  // With no feature set anywhere the squares stay near kFar, and the result is 1e6 instead of a
  // real distance.
  for (size_t i = 0; i < grid.size(); ++i)
    out[i] = grid[i] >= kFar / 2 ? 1e6f : static_cast<float>(std::sqrt(grid[i]));
  return out;
}

std::vector<uint8_t> AlphaMask(const Canvas& canvas, float threshold) {
  std::vector<uint8_t> mask(canvas.pixels().size());
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = canvas.pixels()[i].a >= threshold;
  return mask;
}

void Outline(Canvas& canvas, float width, Color color) {
  std::vector<float> dist = DistanceTo(AlphaMask(canvas, 0.5f), canvas.width(), canvas.height());
  Premul ink = ToPremul(color);
  std::vector<Premul>& px = canvas.pixels();
  // With width 3, coverage is full up to distance 2.5, half at 3 and gone at 3.5. The pixel is
  // composited over the ink, so soft edges blend into the band.
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = px[i].Over(ink * std::clamp(width - dist[i] + 0.5f, 0.0f, 1.0f));
}

void DropShadow(Canvas& canvas, Vec2 offset, float blur, Color color) {
  int w = canvas.width(), h = canvas.height();
  int dx = static_cast<int>(std::lround(offset.x)), dy = static_cast<int>(std::lround(offset.y));
  Canvas shadow(w, h);
  Premul ink = ToPremul(color);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (canvas.Contains(x - dx, y - dy)) shadow.At(x, y) = ink * canvas.At(x - dx, y - dy).a;
  Blur(shadow, blur);
  canvas.PutOver(shadow);
}

void KeepLargestPart(Canvas& canvas, float reach) {
  int w = canvas.width(), h = canvas.height();
  std::vector<uint8_t> solid = AlphaMask(canvas, 0.5f);
  std::vector<int> label(solid.size(), -1);
  std::vector<int> stack;
  int best = -1, bestSize = 0;
  // A flood fill over the four direct neighbours labels each solid part with its starting index.
  // Pixels are labelled when pushed, so none is stacked twice, and the explicit stack avoids deep
  // recursion. On equal sizes the part met first wins.
  for (int start = 0; start < w * h; ++start) {
    if (!solid[start] || label[start] >= 0) continue;
    int id = start, size = 0;
    stack.push_back(start);
    label[start] = id;
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      ++size;
      int x = i % w, y = i / w;
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (!canvas.Contains(nx[k], ny[k])) continue;
        int ni = ny[k] * w + nx[k];
        if (solid[ni] && label[ni] < 0) label[ni] = id, stack.push_back(ni);
      }
    }
    if (size > bestSize) best = id, bestSize = size;
  }
  if (best < 0) return;
  std::vector<uint8_t> keep(solid.size());
  for (size_t i = 0; i < keep.size(); ++i) keep[i] = label[i] == best;
  std::vector<float> dist = DistanceTo(keep, w, h);
  std::vector<Premul>& px = canvas.pixels();
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = px[i] * std::clamp(reach + 1.0f - dist[i], 0.0f, 1.0f);
}

}  // namespace pp::artgen
