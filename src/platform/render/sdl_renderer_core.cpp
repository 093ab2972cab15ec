/*
 * Draws sprites and text through an SDL_Renderer, turning world units with a lower-left origin
 * into pixels with a top-left one. BeginTarget sets the view that the drawing and measuring calls
 * convert with, so it comes first in a frame. Both kinds of drawing get a texture from a cache,
 * compute a rectangle and a turning point, and end in Copy. The frame counter stamps each cache
 * use, and FinishFrame advances it and now and then drops what has gone idle.
 */
#include "platform/render/sdl_renderer_core.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/render/text_look.h"

namespace pp {
namespace {

constexpr uint64_t kEvictEveryFrames = 60;

// Clamps first, so colours outside 0..1 saturate instead of wrapping; 0.5 gives 127.5, rounded to
// 128.
uint8_t ToByte(float c) {
  return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

void SetDrawColor(SDL_Renderer* r, Color c) {
  SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

// `src` (lower-left origin) clipped to the texture, in SDL's top-left origin; the whole texture
// when `src` is empty.
SDL_Rect SdlSourceRect(RectI src, const Texture& texture) {
  // With a 64 pixel high texture, {0, 0, 16, 16} becomes {0, 48, 16, 16}: the top edge y1 = 16
  // lies 48 rows below the top. A rectangle wholly outside clips to zero width or height, which
  // DrawSprite skips.
  const int tw = texture.width(), th = texture.height();
  if (src.w <= 0 || src.h <= 0) return {0, 0, tw, th};
  const int x0 = std::clamp(src.x, 0, tw), x1 = std::clamp(src.x + src.w, 0, tw);
  const int y0 = std::clamp(src.y, 0, th), y1 = std::clamp(src.y + src.h, 0, th);
  return {x0, th - y1, x1 - x0, y1 - y0};
}

}  // namespace

struct SdlRendererCore::TextLayout {
  SDL_FRect dst;      // the whole image
  SDL_FPoint center;  // the box centre, relative to dst
  float scale;        // image pixels to output pixels
};

SdlRendererCore::SdlRendererCore(SDL_Renderer* renderer, int width, int height,
                                 const FontFiles& fonts)
    : IRenderer(width, height),
      renderer_(renderer),
      width_(width),
      height_(height),
      textures_(std::make_unique<SdlTextureCache>(renderer)),
      texts_(std::make_unique<SdlTextCache>(renderer, fonts)) {
  white_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1));
  // A failure here costs only the untextured sprites: DrawSprite returns when its texture is null.
  if (white_) {
    const uint32_t white = 0xffffffffu;
    SDL_UpdateTexture(white_.get(), nullptr, &white, 4);
    SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
  } else {
    Log(std::string("render: solid quads disabled: ") + SDL_GetError());
  }
}

SdlRendererCore::~SdlRendererCore() {
  ShutDown();
}

void SdlRendererCore::ShutDown() {
  // SDL_DestroyRenderer also frees the renderer's textures, so the handles must let go of theirs
  // before it runs. Everything is null afterwards, which makes a second call, such as the
  // destructor's, do nothing.
  texts_.reset();
  textures_.reset();
  white_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

void SdlRendererCore::BeginTarget(const CameraView& camera, Color clear, int width, int height) {
  width_ = width;
  height_ = height;
  // The viewport below is read from this view, so it has to be set first.
  SetView(ViewTransform(camera, width, height));
  const RectI v = View().Viewport();
  const SDL_Rect viewport{v.x, v.y, v.w, v.h};
  // The clip left by the previous frame would cut the fill if the viewport has moved since.
  // Blending is off so that both colours replace the old pixels even when their alpha is below 1.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SetDrawColor(renderer_, letterbox_);
  SDL_RenderClear(renderer_);
  SetDrawColor(renderer_, clear);
  SDL_RenderFillRect(renderer_, &viewport);
  SDL_RenderSetClipRect(renderer_, &viewport);
}

void SdlRendererCore::FinishFrame() {
  ++frame_;
  // Text last used at frame 60 has been idle for exactly 120 frames at frame 180, which is not
  // over the limit, so it goes at the next check, frame 240.
  if (frame_ % kEvictEveryFrames != 0) return;
  textures_->Evict(frame_, kMaxIdleFrames);
  texts_->Evict(frame_, kMaxIdleFrames);
}

void SdlRendererCore::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                           SDL_FPoint center, float rotationDeg, SDL_RendererFlip flip,
                           Color tint) {
  // The mods stay on the texture, and one texture serves many draws, so both are set for every
  // copy.
  SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
  // SDL turns clockwise on screen; our angles turn counter-clockwise.
  SDL_RenderCopyExF(renderer_, texture, src, &dst, -rotationDeg, &center, flip);
}

void SdlRendererCore::DrawSprite(const SpriteDraw& sprite) {
  if (sprite.size.x == 0 || sprite.size.y == 0 || sprite.tint.a <= 0) return;
  SDL_Texture* texture = white_.get();
  SDL_Rect src{0, 0, 1, 1};
  if (sprite.texture) {
    texture = textures_->Get(sprite.texture, frame_);
    src = SdlSourceRect(sprite.src, *sprite.texture);
    if (src.w <= 0 || src.h <= 0) return;
  }
  if (!texture) return;
  const float ppu = View().PixelsPerUnit();
  // A negative size mirrors the picture about its pivot. For size {-2, 1}, pivot {0.25, 0} and 100
  // pixels per unit, w is 200, h is 100, fx is 0.75 and fy is 1, so dst starts 150 pixels left of
  // and 100 above the position, which stays the centre of rotation.
  const bool flipX = sprite.size.x < 0, flipY = sprite.size.y < 0;
  const float w = std::abs(sprite.size.x) * ppu, h = std::abs(sprite.size.y) * ppu;
  // The pivot as a fraction of the drawn rectangle, from its top-left corner.
  const float fx = flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
  const float fy = flipY ? sprite.pivot.y : 1 - sprite.pivot.y;
  const Vec2 p = View().WorldToScreen(sprite.position);
  const SDL_FRect dst{p.x - fx * w, p.y - fy * h, w, h};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  Copy(texture, &src, dst, {fx * w, fy * h}, sprite.rotationDeg,
       static_cast<SDL_RendererFlip>(flip), sprite.tint);
}

// The key only views the string in `text`, so it must not outlive it. Without an outline the
// colours keep their defaults, and texts that differ in colour alone share one image.
TextKeyView SdlRendererCore::TextKey(const TextDraw& text) const {
  const float ppu = View().PixelsPerUnit();
  TextKeyView key;
  key.text = text.utf8;
  SetTextLookSizes(key, text, ppu);
  if (key.outlinePx > 0) {
    // The text's own alpha fades the whole picture at draw time; only the colours are baked.
    key.fill = {ToByte(text.color.r), ToByte(text.color.g), ToByte(text.color.b), 255};
    key.outline = {ToByte(text.outlineColor.r), ToByte(text.outlineColor.g),
                   ToByte(text.outlineColor.b), ToByte(text.outlineColor.a)};
  }
  return key;
}

SdlRendererCore::TextLayout SdlRendererCore::LayOut(const TextDraw& text,
                                                    const TextImage& image) const {
  const float ppu = View().PixelsPerUnit();
  const Vec2 c = View().WorldToScreen(text.position);
  const TextPlacement at =
      PlaceText(text, ppu, c, static_cast<float>(image.width), static_cast<float>(image.height));
  const SDL_FRect dst{at.left, at.top, at.width, at.height};
  // The centre is the text's position wherever the alignment puts the image, so rotation turns
  // around that point.
  return {dst, {c.x - dst.x, c.y - dst.y}, at.scale};
}

void SdlRendererCore::DrawText(const TextDraw& text) {
  if (text.color.a <= 0) return;
  const TextImage* image = texts_->Get(TextKey(text), frame_);
  if (!image) return;
  const TextLayout layout = LayOut(text, *image);
  // A baked picture is multiplied by white, which keeps its colours and applies only the alpha.
  const Color tint = image->tinted ? text.color : Color{1, 1, 1, text.color.a};
  Copy(image->texture.get(), nullptr, layout.dst, layout.center, text.rotationDeg, SDL_FLIP_NONE,
       tint);
}

// Goes through the same cache as DrawText, so measuring may render the text, and it keeps the
// image from going idle.
Vec2 SdlRendererCore::MeasureText(const TextDraw& text) {
  const TextImage* image = texts_->Get(TextKey(text), frame_);
  if (!image) return {};
  const TextLayout layout = LayOut(text, *image);
  const float ppu = View().PixelsPerUnit();
  return {layout.dst.w / ppu, layout.dst.h / ppu};
}

SdlRendererCore::TextMetrics SdlRendererCore::MeasureTextLines(const TextDraw& text) {
  const TextImage* image = texts_->Get(TextKey(text), frame_);
  if (!image) return {};
  const TextLayout layout = LayOut(text, *image);
  const float ppu = View().PixelsPerUnit();
  // The em size is in image pixels, so it takes the layout's scale as well: 40 px at 100 pixels
  // per unit and scale 0.5 gives 0.2 times kCapHeightEm.
  return {{layout.dst.w / ppu, layout.dst.h / ppu},
          image->lines,
          static_cast<float>(image->emPx) * kCapHeightEm / ppu * layout.scale};
}

TexturePtr SdlRendererCore::ReadTarget() {
  auto out = std::make_shared<Texture>(width_, height_);
  std::vector<uint8_t>& pixels = out->MutableRgba();
  const int pitch = width_ * 4;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), pitch) != 0) {
    Log(std::string("render: cannot read the frame back: ") + SDL_GetError());
    return nullptr;
  }
  // SDL hands rows top first; a Texture keeps the bottom row first.
  for (int y = 0; y < height_ / 2; ++y) {
    // Stops at half the height, since going on would swap the rows back; with 5 rows, 0 and 4 then
    // 1 and 3 trade places and row 2 stays.
    std::swap_ranges(pixels.begin() + y * pitch, pixels.begin() + (y + 1) * pitch,
                     pixels.begin() + (height_ - 1 - y) * pitch);
  }
  return out;
}

SdlRendererCore::Stats SdlRendererCore::GetStats() const {
  // The caches are null after ShutDown, and the counts then read as zero.
  return {textures_ ? textures_->uploads() : 0, texts_ ? texts_->renders() : 0,
          textures_ ? textures_->size() : 0, texts_ ? texts_->size() : 0};
}

}  // namespace pp
