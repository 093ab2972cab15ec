/*
 * Builds new textures by scaling or cutting, leaving the source unchanged. Crop relies on
 * ClampToTexture to keep its row copies within the source, and both operations carry over the name
 * and filter mode. Unusable sizes are logged and give nullptr.
 */
#include "platform/image/image_transform.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/log/log.h"

namespace pp {
namespace {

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
  // The four channels are filtered alike (alpha is not a weight), as a blit does. Each axis
  // that shrinks averages with the box filter: stb's triangle filter aborts on its own assertion
  // for many shrink ratios (333 to 213, 19 to 15, ...).
  const auto filter = [](int from, int to) {
    // Chosen per axis: going from 100x50 to 50x80 uses the box filter across and the triangle
    // filter up. An equal size counts as not shrinking.
    return to < from ? STBIR_FILTER_BOX : STBIR_FILTER_TRIANGLE;
  };
  // Both strides are 0, which stb reads as tightly packed rows. The linear colour space setting
  // filters the stored values without an sRGB conversion.
  if (!stbir_resize(src.rgba().data(), src.width(), src.height(), 0, out->MutableRgba().data(),
                    width, height, 0, STBIR_TYPE_UINT8, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                    STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, filter(src.width(), width),
                    filter(src.height(), height), STBIR_COLORSPACE_LINEAR, nullptr)) {
    Log("image: resizing " + SizeText(src.width(), src.height()) + " to " +
        SizeText(width, height) + " failed");
    return nullptr;
  }
  return out;
}

RectI ClampToTexture(RectI region, const Texture& texture) {
  // Clamps both ends of a span. With limit 5, start -3 and length 10 give 0 to 5; start 8 and
  // length 4 give 5 to 5, which is empty. The 64-bit sum cannot overflow, and a negative length
  // yields an empty span because `hi` is held at or above `lo`.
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
    // The source offset steps by the full source width. For x 2, y 1 and w 3 in a texture 10 wide,
    // the first copy takes 12 bytes from offset (1 * 10 + 2) * 4 = 48.
    std::memcpy(dst + static_cast<size_t>(y) * rowBytes,
                &src.rgba()[(static_cast<size_t>(y + r.y) * src.width() + r.x) * 4], rowBytes);
  }
  return out;
}

}  // namespace pp
