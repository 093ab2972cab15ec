#pragma once
// Work the page does ahead of need, in the time its frames leave over: decoding every sprite the
// scene names and copying it to the page, then making the tinted copies and the text pictures of
// everything the scene could draw (boxes not yet up and templates included). Without it the
// frame that first shows a sprite or opens a box decodes, copies and rasterises all of it at
// once.
#include <cstddef>
#include <vector>

#include "platform/components/drawable.h"
#include "platform/image/sprite.h"

namespace pp {

class AssetDatabase;
class WebCanvasRenderer;
class World;

class WebWarmUp {
 public:
  // Takes the sprites `assets` has handed out (the loaded scene's).
  explicit WebWarmUp(const AssetDatabase& assets);

  // Warms the sprites too large to decode in what a frame leaves over, now (before the first
  // frame).
  void WarmLarge(WebCanvasRenderer& renderer);
  // Warms one thing after another until the page's clock (emscripten_get_now) reaches
  // `deadlineMs`. What `world` draws is taken once the sprites are done, at the renderer's last
  // scale.
  void Step(WebCanvasRenderer& renderer, World& world, double deadlineMs);
  bool done() const { return drawsTaken_ && nextDraw_ == draws_.size(); }

 private:
  // Warms the next thing; false when nothing is left.
  bool StepOne(WebCanvasRenderer& renderer, World& world);
  void TakeDraws(World& world);

  std::vector<SpritePtr> sprites_;
  size_t nextSprite_ = 0;
  std::vector<DrawList::Item> draws_;
  size_t nextDraw_ = 0;
  bool drawsTaken_ = false;
};

}  // namespace pp
