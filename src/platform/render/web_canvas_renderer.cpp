#include "platform/render/web_canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/render/text_look.h"

// The page's side, in web_canvas_renderer.js.
extern "C" {
int pp_canvas_open();
int pp_canvas_width();
int pp_canvas_height();
void pp_canvas_begin(int vx, int vy, int vw, int vh, float r, float g, float b, float a);
void pp_canvas_upload(int id, const uint8_t* rgba, int width, int height, int smooth);
void pp_canvas_forget(int id);
void pp_canvas_sprite(int id, int sx, int sy, int sw, int sh, float x, float y, float w, float h,
                      float cx, float cy, float rotationDeg, int flipX, int flipY, float r, float g,
                      float b, float a);
void pp_canvas_text_draw(int id, float x, float y, float w, float h, float cx, float cy,
                         float rotationDeg, float alpha);
int pp_canvas_read(uint8_t* rgba, int width, int height);
double pp_canvas_tints();
void pp_canvas_tint_prepare(int id, float r, float g, float b);
}

namespace pp {
namespace {

constexpr uint64_t kSweepEveryFrames = 60;
const Color kLetterbox{0.05f, 0.05f, 0.08f, 1};
// Texts come back (a box's labels, a score's "+3"): a picture idle for half a minute goes.
constexpr uint64_t kTextIdleFrames = 1800;
// Text above this size is drawn into its picture at the next size of a ladder of steps of
// 2^(1/4) (about 19 %) and shrunk at draw time, so a text whose scale is animated (a score's pop)
// reuses a few pictures instead of making one a frame; shrunk that little it stays sharp.
constexpr int kExactTextEmPx = 24;
// Text pictures a frame makes at most; a text beyond them is drawn from a picture of it at another
// size or, without one, waits for a coming frame (a box's labels then come up over a few frames).
constexpr int kTextPicturesPerFrame = 3;
constexpr float kTextSizeSteps = 4;

// The picture's scale over the drawn size: 1, or the step up the ladder.
float PictureScale(int emPx) {
  if (emPx <= kExactTextEmPx) return 1;
  const float step = std::ceil(std::log2(static_cast<float>(emPx)) * kTextSizeSteps - 1e-4f);
  const float size = std::ceil(std::exp2(step / kTextSizeSteps));
  return std::max(1.0f, size / static_cast<float>(emPx));
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

std::unique_ptr<WebCanvasRenderer> WebCanvasRenderer::Create() {
  if (!pp_canvas_open()) {
    Log("render: the page has no canvas with a 2D context; nothing is drawn");
    return nullptr;
  }
  return std::unique_ptr<WebCanvasRenderer>(
      new WebCanvasRenderer(pp_canvas_width(), pp_canvas_height()));
}

int WebCanvasRenderer::OutputWidth() const {
  return pp_canvas_width();
}

int WebCanvasRenderer::OutputHeight() const {
  return pp_canvas_height();
}

uint64_t WebCanvasRenderer::tints() const {
  return static_cast<uint64_t>(pp_canvas_tints());
}

void WebCanvasRenderer::BeginFrame(const CameraView& camera, Color clear) {
  SetView(ViewTransform(camera, OutputWidth(), OutputHeight()));
  picturesThisFrame_ = 0;
  if (keptAtScale_ != 0 && keptAtScale_ != View().PixelsPerUnit()) {
    texts_.ReleaseKept();
    keptAtScale_ = 0;
  }
  const RectI v = View().Viewport();
  pp_canvas_begin(v.x, v.y, v.w, v.h, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  pp_canvas_sprite(0, 0, 0, 0, 0, static_cast<float>(v.x), static_cast<float>(v.y),
                   static_cast<float>(v.w), static_cast<float>(v.h), 0, 0, 0, 0, 0, clear.r,
                   clear.g, clear.b, clear.a);
}

int WebCanvasRenderer::TextureId(const TexturePtr& texture) {
  Uploaded& u = uploaded_[texture.get()];
  if (u.texture.lock() != texture) {  // a new texture, or a new one at a freed address
    if (u.id) pp_canvas_forget(u.id);
    u = Uploaded{texture, nextId_++, 0};
  }
  if (u.version != texture->version()) {
    pp_canvas_upload(u.id, texture->rgba().data(), texture->width(), texture->height(),
                     texture->filter == FilterMode::Bilinear);
    u.version = texture->version();
    ++uploads_;
  }
  return u.id;
}

void WebCanvasRenderer::Upload(const TexturePtr& texture) {
  if (texture && texture->width() > 0 && texture->height() > 0) TextureId(texture);
}

void WebCanvasRenderer::Prepare(const SpriteDraw& sprite) {
  if (!sprite.texture || sprite.texture->width() <= 0 || sprite.texture->height() <= 0) return;
  const int id = TextureId(sprite.texture);
  pp_canvas_tint_prepare(id, sprite.tint.r, sprite.tint.g, sprite.tint.b);
}

void WebCanvasRenderer::DrawSprite(const SpriteDraw& sprite) {
  if (sprite.size.x == 0 || sprite.size.y == 0 || sprite.tint.a <= 0) return;
  int id = 0, sx = 0, sy = 0, sw = 0, sh = 0;
  if (sprite.texture) {
    const Texture& t = *sprite.texture;
    const RectI s =
        sprite.src.w > 0 && sprite.src.h > 0 ? sprite.src : RectI{0, 0, t.width(), t.height()};
    const int x0 = std::clamp(s.x, 0, t.width()), x1 = std::clamp(s.x + s.w, 0, t.width());
    const int y0 = std::clamp(s.y, 0, t.height()), y1 = std::clamp(s.y + s.h, 0, t.height());
    if (x1 <= x0 || y1 <= y0) return;
    // The page keeps rows top first.
    sx = x0, sy = t.height() - y1, sw = x1 - x0, sh = y1 - y0;
    id = TextureId(sprite.texture);
  }
  const float ppu = View().PixelsPerUnit();
  const bool flipX = sprite.size.x < 0, flipY = sprite.size.y < 0;
  const float w = std::abs(sprite.size.x) * ppu, h = std::abs(sprite.size.y) * ppu;
  const float fx = flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
  const float fy = flipY ? sprite.pivot.y : 1 - sprite.pivot.y;
  const Vec2 p = View().WorldToScreen(sprite.position);
  pp_canvas_sprite(id, sx, sy, sw, sh, p.x - fx * w, p.y - fy * h, w, h, fx * w, fy * h,
                   sprite.rotationDeg, flipX, flipY, sprite.tint.r, sprite.tint.g, sprite.tint.b,
                   sprite.tint.a);
}

WebTextKey WebCanvasRenderer::TextKey(const TextDraw& text, float* pictureScale) const {
  const float ppu = View().PixelsPerUnit();
  WebTextKey key;
  key.text = text.utf8;
  SetTextLookSizes(key, text, ppu);
  // The alpha fades the whole picture at draw time; only the colours are baked.
  key.fill = {ToByte(text.color.r), ToByte(text.color.g), ToByte(text.color.b), 255};
  if (key.outlinePx > 0)
    key.outline = {ToByte(text.outlineColor.r), ToByte(text.outlineColor.g),
                   ToByte(text.outlineColor.b), ToByte(text.outlineColor.a)};
  *pictureScale = 1;
  if (const float q = PictureScale(key.emPx); q > 1) {
    // The step's sizes from the unrounded size, so that every size within a step (an animated
    // scale) makes the same picture.
    const float ladder = std::round(static_cast<float>(key.emPx) * q);
    *pictureScale = ladder / (text.fontSize * ppu / kCapHeightEm);
    SetTextLookSizes(key, text, ppu * *pictureScale);
  }
  return key;
}

void WebCanvasRenderer::KeepText(const TextDraw& text) {
  if (text.color.a <= 0 || text.utf8.empty()) return;
  float q = 1;
  texts_.Keep(TextKey(text, &q), frame_);
  keptAtScale_ = View().PixelsPerUnit();
}

void WebCanvasRenderer::DrawText(const TextDraw& text) {
  if (text.color.a <= 0 || text.utf8.empty()) return;
  float q = 1, stretch = 1;
  const WebTextKey key = TextKey(text, &q);
  const WebTextImage* image = nullptr;
  if (texts_.Has(key)) {
    image = texts_.Get(key, frame_);
  } else {
    // The first frame draws everything: there is nothing on the page yet to stand in.
    const bool spent = frame_ > 0 && picturesThisFrame_ >= kTextPicturesPerFrame;
    image = texts_.Near(key, frame_, spent, &stretch);
    if (!image && spent) return;  // its picture is made in a coming frame
    if (!image) {
      image = texts_.Get(key, frame_);
      ++picturesThisFrame_;
    }
  }
  if (!image || image->width <= 0 || image->height <= 0) return;
  const Vec2 c = View().WorldToScreen(text.position);
  const float shown = stretch / q;  // picture pixels to drawn ones
  const TextPlacement at =
      PlaceText(text, View().PixelsPerUnit(), c, static_cast<float>(image->width) * shown,
                static_cast<float>(image->height) * shown);
  pp_canvas_text_draw(image->id, at.left, at.top, at.width, at.height, c.x - at.left, c.y - at.top,
                      text.rotationDeg, std::min(1.0f, text.color.a));
}

void WebCanvasRenderer::EndFrame() {
  if (++frame_ % kSweepEveryFrames == 0) {
    DropUnused();
    texts_.Evict(frame_, kTextIdleFrames);
  }
}

void WebCanvasRenderer::DropUnused() {
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (it->second.texture.expired()) {
      pp_canvas_forget(it->second.id);
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
}

TexturePtr WebCanvasRenderer::ReadPixels() {
  const int w = OutputWidth(), h = OutputHeight();
  if (w <= 0 || h <= 0) return nullptr;
  auto out = std::make_shared<Texture>(w, h);
  std::vector<uint8_t>& pixels = out->MutableRgba();
  if (!pp_canvas_read(pixels.data(), w, h)) {
    Log("render: cannot read the canvas back");
    return nullptr;
  }
  const size_t pitch = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h / 2; ++y)  // the page hands rows top first
    std::swap_ranges(pixels.begin() + y * pitch, pixels.begin() + (y + 1) * pitch,
                     pixels.begin() + (h - 1 - y) * pitch);
  return out;
}

}  // namespace pp
