#include "app/web_warm_up.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/components/asset_database.h"
#include "platform/components/particle_system.h"
#include "platform/core/world.h"
#include "platform/render/web_canvas_renderer.h"

namespace pp {
namespace {

// Pixels of a sprite whose decoding takes more than a few milliseconds on a phone (256 x 128:
// about 5 ms in headless Chromium on a loaded machine).
constexpr int kLargePixels = 256 * 128;

int Pixels(const SpritePtr& sprite) {
  return sprite->rect().w * sprite->rect().h;
}

}  // namespace

WebWarmUp::WebWarmUp(const AssetDatabase& assets) : sprites_(assets.LoadedSprites()) {
  std::sort(sprites_.begin(), sprites_.end(),
            [](const SpritePtr& a, const SpritePtr& b) { return Pixels(a) > Pixels(b); });
}

void WebWarmUp::WarmLarge(WebCanvasRenderer& renderer) {
  for (; nextSprite_ < sprites_.size() && Pixels(sprites_[nextSprite_]) >= kLargePixels;
       ++nextSprite_)
    renderer.Upload(sprites_[nextSprite_]->texture());
}

void WebWarmUp::Step(WebCanvasRenderer& renderer, World& world, double deadlineMs) {
  while (emscripten_get_now() < deadlineMs && StepOne(renderer, world)) {
  }
}

bool WebWarmUp::StepOne(WebCanvasRenderer& renderer, World& world) {
  if (nextSprite_ < sprites_.size()) {
    renderer.Upload(sprites_[nextSprite_++]->texture());
    return true;
  }
  if (!drawsTaken_) {
    TakeDraws(world);
    return true;
  }
  if (nextDraw_ < draws_.size()) {
    const DrawList::Item& item = draws_[nextDraw_++];
    if (item.isText)
      renderer.KeepText(item.text);
    else
      renderer.Prepare(item.sprite);
    return true;
  }
  return false;
}

void WebWarmUp::TakeDraws(World& world) {
  drawsTaken_ = true;
  DrawList list;
  // Every object, active or not; particles are left out, as they draw only what is flying.
  for (const auto& o : world.objects())
    for (const auto& c : o->components())
      if (auto* d = dynamic_cast<Drawable*>(c.get()); d && !dynamic_cast<ParticleSystem*>(d))
        d->Draw(list);
  for (DrawList::Item& item : list.items())
    if (item.isText || item.sprite.texture) draws_.push_back(std::move(item));
}

}  // namespace pp
