/*
 * Turns the scene into one sorted draw list and plays it into a renderer. Collect walks the
 * objects and lets drawables add items, DrawFrame sorts them and sends them out between BeginFrame
 * and EndFrame. Render does this only when a renderer is set.
 */
#include "platform/components/render_system.h"

#include <algorithm>

#include "platform/components/camera.h"
#include "platform/core/world.h"

namespace pp {
namespace {

void Collect(GameObject& o, DrawList& list) {
  // An inactive object hides its whole subtree, since the walk stops here.
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* d = dynamic_cast<Drawable*>(c.get()); d && c->isActiveAndEnabled()) d->Draw(list);
  for (Transform* child : o.transform().children()) Collect(*child->gameObject(), list);
}

}  // namespace

RenderSystem* RenderSystem::Current() {
  World* w = World::current();
  return w ? w->GetSystem<RenderSystem>() : nullptr;
}

CameraView RenderSystem::CurrentView() const {
  // Without a main camera the view keeps its default values.
  CameraView v;
  if (Camera* cam = Camera::main()) {
    v.center = cam->gameObject()->transform().position().xy();
    v.halfHeight = cam->orthographicSize;
    if (auto* shake = cam->GetComponent<CameraShaker>()) v.center = v.center + shake->offset();
  }
  return v;
}

void RenderSystem::Render() {
  if (renderer_) DrawFrame(*renderer_);
}

void RenderSystem::DrawFrame(IRenderer& target) {
  list_.Clear();
  // Only roots start a walk, as Collect reaches the children itself; the template root is left
  // out, so templates are not drawn.
  for (auto& o : world_.objects())
    if (!o->transform().parent() && o.get() != world_.templateRoot()) Collect(*o, list_);
  auto& items = list_.items();
  // `seq` is unique, so this order is total and needs no stable (buffer-allocating) sort.
  std::sort(items.begin(), items.end(), [](const DrawList::Item& a, const DrawList::Item& b) {
    // Items added with orders 5, 0, 5 are drawn second, first, third.
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });
  Camera* cam = Camera::main();
  target.BeginFrame(CurrentView(), cam ? cam->backgroundColor : Color{0, 0, 0, 1});
  for (const auto& it : items) {
    if (it.isText)
      target.DrawText(it.text);
    else
      target.DrawSprite(it.sprite);
  }
  target.EndFrame();
}

}  // namespace pp
