#include "platform/ui/image.h"

#include <cmath>

#include "platform/components/asset_traits.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/outline.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace pp {

PP_DEFINE_COMPONENT(Image)

void Image::Describe(ClassBuilder<Image>& c) {
  c.Field("sprite", &Image::sprite);
  c.Field("color", &Image::color);
  c.Field("size", &Image::size);
  c.Field("fillAmount", &Image::fillAmount);
  c.Field("fillMethod", &Image::fillMethod);
  c.Field("preserveAspect", &Image::preserveAspect);
  c.Field("raycastTarget", &Image::raycastTarget);
  c.Op("SetFillAmount", &Image::SetFillAmount);
}

void Image::OnEnable() {
  UiSystem::AddTarget(*this);
}

void Image::OnDisable() {
  UiSystem::RemoveTarget(*this);
}

Vec2 Image::rectSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->size() : Vec2{};
}

namespace {

// Shrinks one side of `quad` so it takes the aspect of `src`, keeping its signs (mirroring).
Vec2 FitAspect(Vec2 quad, RectI src) {
  if (src.w <= 0 || src.h <= 0) return quad;
  const float aspect = static_cast<float>(src.w) / static_cast<float>(src.h);
  const float w = std::abs(quad.x), h = std::abs(quad.y);
  if (w > h * aspect) return {std::copysign(h * aspect, quad.x), quad.y};
  return {quad.x, std::copysign(w / aspect, quad.y)};
}

}  // namespace

bool Image::BuildQuad(SpriteDraw& d) const {
  const Transform& t = gameObject()->transform();
  const Vec3 scale = t.lossyScale();
  const Vec2 rect = rectSize();
  Vec2 quad{rect.x * scale.x, rect.y * scale.y};
  if (quad.x == 0 || quad.y == 0) return false;
  if (sprite) {
    d.texture = sprite->texture();  // first: a lazy sprite settles its rect when it decodes
    d.src = sprite->rect();
    if (preserveAspect) quad = FitAspect(quad, d.src);
  }
  // The shown part keeps the left (or bottom) edge of the full quad in place: crop the source
  // the same way and move the part's centre back by the cropped amount.
  const bool filled = fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical;
  const float fill = filled ? static_cast<float>(fillAmount) : 1.0f;
  Vec2 offset;  // from the full quad's centre to the shown part's, before rotation
  if (fill < 1) {
    if (fill <= 0) return false;
    if (fillMethod == FillMethod::Horizontal) {
      offset.x = quad.x * (fill - 1) / 2;
      quad.x *= fill;
      d.src.w = static_cast<int>(std::lround(d.src.w * fill));
    } else {
      offset.y = quad.y * (fill - 1) / 2;
      quad.y *= fill;
      d.src.h = static_cast<int>(std::lround(d.src.h * fill));
    }
    // An empty source would mean the whole texture: a crop that rounds away shows nothing.
    if (d.texture && (d.src.w <= 0 || d.src.h <= 0)) return false;
  }
  const float a = t.rotationZ() * kDegToRad;
  const float c = std::cos(a), s = std::sin(a);
  const Vec2 centre = t.position().xy();
  d.position = {centre.x + offset.x * c - offset.y * s, centre.y + offset.x * s + offset.y * c};
  d.pivot = {0.5f, 0.5f};
  d.size = quad;
  d.rotationDeg = t.rotationZ();
  d.tint = color;
  return true;
}

void Image::Draw(DrawList& list) {
  SpriteDraw d;
  if (!BuildQuad(d)) return;
  const int order = UiDrawOrder(*gameObject());
  if (const auto* outline = GetComponent<Outline>(); outline && outline->enabled())
    outline->AddBehind(list, order, d);
  list.Add(order, std::move(d));
}

}  // namespace pp
