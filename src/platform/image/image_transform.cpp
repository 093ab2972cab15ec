#include "platform/image/image_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace pp {
namespace {

// The two source texels a target texel blends, and the weight of the second.
struct Tap {
  int i0, i1;
  float t;
};

// Maps each of `dst` target texel centres back into a source of `src` texels.
std::vector<Tap> Taps(int src, int dst) {
  std::vector<Tap> taps(static_cast<size_t>(dst));
  const float scale = static_cast<float>(src) / static_cast<float>(dst);
  for (int i = 0; i < dst; ++i) {
    const float u = std::clamp((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.0f,
                               static_cast<float>(src - 1));
    const int i0 = static_cast<int>(u);
    taps[static_cast<size_t>(i)] = {i0, std::min(i0 + 1, src - 1), u - static_cast<float>(i0)};
  }
  return taps;
}

std::string SizeText(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

TexturePtr ResizeBilinear(const Texture& src, int width, int height) {
  if (width <= 0 || height <= 0 || src.width() <= 0 || src.height() <= 0) {
    Log("image: cannot resize " + SizeText(src.width(), src.height()) + " to " +
        SizeText(width, height));
    return nullptr;
  }
  auto out = std::make_shared<Texture>(width, height);
  out->name = src.name;
  out->filter = src.filter;
  const std::vector<Tap> xs = Taps(src.width(), width);
  const std::vector<Tap> ys = Taps(src.height(), height);
  const uint8_t* in = src.rgba().data();
  uint8_t* dst = out->MutableRgba().data();
  const auto at = [&](int x, int y, int c) {
    return static_cast<float>(in[(static_cast<size_t>(y) * src.width() + x) * 4 + c]);
  };
  for (const Tap& ty : ys) {
    for (const Tap& tx : xs) {
      for (int c = 0; c < 4; ++c) {
        const float bottom =
            at(tx.i0, ty.i0, c) + (at(tx.i1, ty.i0, c) - at(tx.i0, ty.i0, c)) * tx.t;
        const float top = at(tx.i0, ty.i1, c) + (at(tx.i1, ty.i1, c) - at(tx.i0, ty.i1, c)) * tx.t;
        *dst++ = static_cast<uint8_t>(std::lround(bottom + (top - bottom) * ty.t));
      }
    }
  }
  return out;
}

RectI ClampToTexture(RectI region, const Texture& texture) {
  const auto clampSpan = [](int start, int length, int limit, int& lo, int& hi) {
    lo = std::clamp(start, 0, limit);
    hi = static_cast<int>(std::clamp<int64_t>(int64_t{start} + length, lo, limit));
  };
  int x0, x1, y0, y1;
  clampSpan(region.x, region.w, texture.width(), x0, x1);
  clampSpan(region.y, region.h, texture.height(), y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

TexturePtr Crop(const Texture& src, RectI region) {
  const RectI r = ClampToTexture(region, src);
  if (r.w <= 0 || r.h <= 0) {
    Log("image: crop " + SizeText(region.w, region.h) + " at " + std::to_string(region.x) + "," +
        std::to_string(region.y) + " lies outside " + SizeText(src.width(), src.height()));
    return nullptr;
  }
  auto out = std::make_shared<Texture>(r.w, r.h);
  out->name = src.name;
  out->filter = src.filter;
  const size_t rowBytes = static_cast<size_t>(r.w) * 4;
  uint8_t* dst = out->MutableRgba().data();
  for (int y = 0; y < r.h; ++y) {
    std::memcpy(dst + static_cast<size_t>(y) * rowBytes,
                &src.rgba()[(static_cast<size_t>(y + r.y) * src.width() + r.x) * 4], rowBytes);
  }
  return out;
}

}  // namespace pp
