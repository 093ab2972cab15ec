#pragma once
// Drawing into the page's canvas through its 2D context. Textures are copied to the page once
// per version and dropped a while after their last owner lets go; texts are drawn once by the
// page's own font engine into pictures that frames copy (WebTextCache). Main thread only; one
// canvas per page.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/renderer.h"
#include "platform/render/web_text_cache.h"

namespace pp {

class WebCanvasRenderer final : public IRenderer {
 public:
  // The renderer over the page's canvas; null, logged, when the page has none.
  static std::unique_ptr<WebCanvasRenderer> Create();

  void BeginFrame(const CameraView& camera, Color clear) override;
  void DrawSprite(const SpriteDraw& sprite) override;
  void DrawText(const TextDraw& text) override;
  void EndFrame() override;
  TexturePtr ReadPixels() override;
  int OutputWidth() const override;
  int OutputHeight() const override;

 private:
  WebCanvasRenderer(int width, int height) : IRenderer(width, height) {}
  // The page's id of `texture`'s current pixels, uploading them when they changed.
  int TextureId(const TexturePtr& texture);
  void DropUnused();
  WebTextKey TextKey(const TextDraw& text) const;

  struct Uploaded {
    std::weak_ptr<Texture> texture;
    int id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<const Texture*, Uploaded> uploaded_;
  int nextId_ = 1;
  uint64_t frame_ = 0;
  WebTextCache texts_;
};

}  // namespace pp
