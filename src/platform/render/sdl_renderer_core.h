#pragma once
// Drawing shared by every SDL_Renderer backend: the letterbox, sprites, text, the texture and
// text caches and reading the target back. A backend owns what the renderer draws into and
// decides what starting and finishing a frame means.
#include <cstdint>
#include <memory>

#include "platform/render/renderer.h"
#include "platform/render/sdl_text_cache.h"
#include "platform/render/sdl_texture_cache.h"

namespace pp {

class SdlRendererCore : public IRenderer {
 public:
  ~SdlRendererCore() override;
  SdlRendererCore(const SdlRendererCore&) = delete;
  SdlRendererCore& operator=(const SdlRendererCore&) = delete;

  void DrawSprite(const SpriteDraw& sprite) override;
  void DrawText(const TextDraw& text) override;
  int OutputWidth() const override { return width_; }
  int OutputHeight() const override { return height_; }

  // World size of `text` as DrawText would lay it out with the current camera; zero when it
  // draws nothing.
  Vec2 MeasureText(const TextDraw& text);
  struct TextMetrics {
    Vec2 size;           // world units, as drawn
    int lines = 0;       // lines of text
    float fontSize = 0;  // the capital height drawn, world units, after fitting and shrinking
  };
  // DrawText's layout of `text`; all zero when it draws nothing.
  TextMetrics MeasureTextLines(const TextDraw& text);
  // The colour of the bars beside the design area.
  void SetLetterboxColor(Color color) { letterbox_ = color; }

  struct Stats {
    uint64_t textureUploads = 0;
    uint64_t textRenders = 0;
    size_t cachedTextures = 0;
    size_t cachedTexts = 0;
  };
  Stats GetStats() const;

  // Copies not used for this many frames are freed.
  static constexpr uint64_t kMaxIdleFrames = 120;

 protected:
  // Takes ownership of `renderer`.
  SdlRendererCore(SDL_Renderer* renderer, int width, int height, const FontFiles& fonts);

  // Clears the current target to the bars and the design area to `clear`, and clips drawing to
  // the design area.
  void BeginTarget(const CameraView& camera, Color clear, int width, int height);
  void FinishFrame();
  // The current target as a texture; nullptr with a log line on failure.
  TexturePtr ReadTarget();
  SDL_Renderer* sdl() const { return renderer_; }
  // Frees the caches and the renderer; a backend calls it before freeing what the renderer
  // draws into. Safe to call twice.
  void ShutDown();

 private:
  struct TextLayout;
  TextKeyView TextKey(const TextDraw& text) const;
  TextLayout LayOut(const TextDraw& text, const TextImage& image) const;
  void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_FPoint center,
            float rotationDeg, SDL_RendererFlip flip, Color tint);

  SDL_Renderer* renderer_;
  int width_, height_;
  std::unique_ptr<SdlTextureCache> textures_;
  std::unique_ptr<SdlTextCache> texts_;
  SdlTextureHandle white_;  // 1x1, the texture of solid quads
  Color letterbox_{0.05f, 0.05f, 0.08f, 1};
  uint64_t frame_ = 0;
};

}  // namespace pp
