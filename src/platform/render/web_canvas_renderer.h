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

  // Copies `texture`'s pixels to the page now, so that its first draw costs no more than any.
  void Upload(const TexturePtr& texture);
  // Does now what `sprite`'s first draw would: the copy of its texture and of its tint.
  void Prepare(const SpriteDraw& sprite);
  // Makes the picture of `text` at the last frame's scale now and keeps it while that scale
  // holds, so that the text's first draw (a box's label, say) costs no more than any.
  void KeepText(const TextDraw& text);

  // Totals since the start: textures copied to the page, text pictures made, tinted copies made.
  uint64_t uploads() const { return uploads_; }
  uint64_t textRenders() const { return texts_.renders(); }
  uint64_t tints() const;

 private:
  WebCanvasRenderer(int width, int height) : IRenderer(width, height) {}
  // The page's id of `texture`'s current pixels, uploading them when they changed.
  int TextureId(const TexturePtr& texture);
  void DropUnused();
  // The key of `text`'s picture, and the picture's scale over the drawn size.
  WebTextKey TextKey(const TextDraw& text, float* pictureScale) const;

  struct Uploaded {
    std::weak_ptr<Texture> texture;
    int id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<const Texture*, Uploaded> uploaded_;
  int nextId_ = 1;
  uint64_t frame_ = 0;
  uint64_t uploads_ = 0;
  float keptAtScale_ = 0;  // the pixels a unit of the kept texts
  int picturesThisFrame_ = 0;
  WebTextCache texts_;
};

}  // namespace pp
