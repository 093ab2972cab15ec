#pragma once
// Pixel operations that make new textures from old ones. Coordinates use the lower-left origin
// of Texture.
#include "platform/core/math.h"
#include "platform/image/texture.h"

namespace pp {

// Scales `src` to fill `width` x `height` through stb_image_resize with clamped edges, each axis
// on its own: one that grows samples bilinearly at pixel centres, as a blit with linear
// filtering does; one that shrinks averages the texels each target texel covers (a plain
// two-texel blend would skip texels and alias). nullptr (and a log line) when either size is
// empty.
TexturePtr ResizeBilinear(const Texture& src, int width, int height);

// The part of `region` that lies inside `texture`; empty (w or h 0) when none does.
RectI ClampToTexture(RectI region, const Texture& texture);

// Copies `region` of `src`, clamped to the texture. nullptr (and a log line) when nothing of
// the region lies inside it.
TexturePtr Crop(const Texture& src, RectI region);

}  // namespace pp
