#pragma once
// Reading a finished frame in output pixels (y down), as a screen shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/image/texture.h"

namespace pp::test {

inline Color32 At(const Texture& frame, int x, int yDown) {
  return frame.GetPixel(x, frame.height() - 1 - yDown);
}

inline Color32 ToColor32(Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Channels within `tolerance` of each other, alpha ignored.
inline ::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 2) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << +got.r << "," << +got.g << "," << +got.b << ") want (" << +want.r << ","
         << +want.g << "," << +want.b << ")";
}

// Pixels in output coordinates for which `pick` holds, with their bounds.
struct PixelSet {
  int count = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  double sumX = 0;
  double MeanX() const { return count ? sumX / count : 0; }
};

inline PixelSet Select(const Texture& frame, const std::function<bool(Color32)>& pick) {
  PixelSet s;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (!pick(At(frame, x, y))) continue;
      ++s.count;
      s.sumX += x;
      s.minX = std::min(s.minX, x);
      s.maxX = std::max(s.maxX, x);
      s.minY = std::min(s.minY, y);
      s.maxY = std::max(s.maxY, y);
    }
  }
  return s;
}

}  // namespace pp::test
