/*
 * Resamples pictures onto canvases and remaps their colours. DrawFitted and RotatedAndTrimmed work
 * out a placement and leave the drawing to DrawTransformed, which walks the target pixels and
 * looks each one up in the source. ColorAdjust::FromJson prepares sorted stops, which AdjustColors
 * relies on when it maps luminance to colour.
 */
#include "image_ops.h"

#include <algorithm>
#include <cmath>

namespace pp::artgen {

void DrawTransformed(Canvas& dst, const Canvas& src, Vec2 center, float scale, float degrees,
                     float opacity) {
  if (scale <= 0 || src.width() == 0 || src.height() == 0) return;
  float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  // Half the scaled diagonal bounds the picture at any angle, so the loop can skip the rest of the
  // target.
  float halfDiag = 0.5f * scale * std::hypot(static_cast<float>(src.width()), src.height());
  int x0 = std::max(0, static_cast<int>(center.x - halfDiag) - 1);
  int y0 = std::max(0, static_cast<int>(center.y - halfDiag) - 1);
  int x1 = std::min(dst.width(), static_cast<int>(center.x + halfDiag) + 2);
  int y1 = std::min(dst.height(), static_cast<int>(center.y + halfDiag) + 2);
  // Shrinking averages several bilinear taps per pixel so thin details do not shimmer.
  int taps = std::clamp(static_cast<int>(std::ceil(1.0f / scale)), 1, 4);
  float inv = 1.0f / scale, weight = opacity / static_cast<float>(taps * taps);
  Vec2 srcCenter{src.width() / 2.0f, src.height() / 2.0f};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Premul sum;
      for (int ty = 0; ty < taps; ++ty)
        for (int tx = 0; tx < taps; ++tx) {
          float px = x + (tx + 0.5f) / taps - center.x, py = y + (ty + 0.5f) / taps - center.y;
          // Inverse of a counter-clockwise turn on a y-down screen.
          float sx = (px * c - py * s) * inv, sy = (px * s + py * c) * inv;
          sum = sum + src.Sample(sx + srcCenter.x, sy + srcCenter.y);
        }
      if (sum.a > 0) dst.At(x, y) = (sum * weight).Over(dst.At(x, y));
    }
}

Canvas RotatedAndTrimmed(const Canvas& src, float degrees) {
  Canvas turned = src;
  if (degrees != 0) {
    // The square's side is the diagonal plus 2, so no corner is lost while turning: a 30 x 40
    // picture gets a side of 52.
    int side = static_cast<int>(std::ceil(std::hypot(src.width(), src.height()))) + 2;
    turned = Canvas(side, side);
    DrawTransformed(turned, src, {side / 2.0f, side / 2.0f}, 1.0f, degrees, 1.0f);
  }
  RectI bounds = turned.OpaqueBounds(2.0f / 255.0f);
  return turned.Crop(bounds);
}

void DrawFitted(Canvas& dst, const Canvas& src, RectF box, float opacity) {
  if (src.width() == 0 || src.height() == 0) return;
  // The smaller ratio fits both sides: a 200 x 100 picture in a 138 x 138 box is scaled by 0.69.
  // Small pictures are enlarged too.
  float scale = std::min(box.w / src.width(), box.h / src.height());
  DrawTransformed(dst, src, {box.x + box.w / 2, box.y + box.h / 2}, scale, 0, opacity);
}

ColorAdjust ColorAdjust::FromJson(const Json& j) {
  ColorAdjust adjust;
  if (j.contains("map")) {
    const Json& stops = j["map"];
    if (!stops.is_array() || stops.empty()) throw RecipeError("\"map\" must be a list of stops");
    for (const Json& s : stops) {
      if (!s.is_array() || s.size() != 2 || !s[0].is_number())
        throw RecipeError("a map stop is [luminance, colour], got " + s.dump());
      adjust.map.emplace_back(s[0].get<float>(), ToColor(s[1]));
    }
    // MapLuminance walks the stops in ascending order. The stable sort keeps stops of equal
    // luminance in recipe order.
    std::stable_sort(adjust.map.begin(), adjust.map.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  adjust.saturation = NumberOr(j, "saturation", 1);
  adjust.brightness = NumberOr(j, "brightness", 1);
  return adjust;
}

static Color MapLuminance(const std::vector<std::pair<float, Color>>& map, float l) {
  // Luminance outside the stops takes the nearest end colour. Between stops at 0.2 and 0.6, a
  // value of 0.3 gives k = 0.25, a quarter of the way to the second colour.
  if (l <= map.front().first) return map.front().second;
  for (size_t i = 1; i < map.size(); ++i)
    if (l <= map[i].first) {
      const auto &a = map[i - 1], &b = map[i];
      float k = (l - a.first) / std::max(b.first - a.first, 1e-6f);
      return {a.second.r + (b.second.r - a.second.r) * k,
              a.second.g + (b.second.g - a.second.g) * k,
              a.second.b + (b.second.b - a.second.b) * k, 1};
    }
  return map.back().second;
}

void AdjustColors(Canvas& canvas, const ColorAdjust& adjust) {
  if (adjust.IsIdentity()) return;
  for (Premul& p : canvas.pixels()) {
    if (p.a <= 0) continue;
    // Luminance must come from the straight colour; premultiplied values would make soft edges
    // look darker and pick the wrong stop.
    Color c = ToStraight(p);
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    if (!adjust.map.empty()) {
      Color m = MapLuminance(adjust.map, l);
      c = {m.r, m.g, m.b, c.a};
      // Saturation pivots on luminance, so it is measured again for the mapped colour. At
      // saturation 0 the channels all become this value.
      l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    }
    auto channel = [&](float v) {
      return std::clamp((l + (v - l) * adjust.saturation) * adjust.brightness, 0.0f, 1.0f);
    };
    p = ToPremul({channel(c.r), channel(c.g), channel(c.b), c.a});
  }
}

}  // namespace pp::artgen
