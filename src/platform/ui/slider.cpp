/*
 * Clamps a slider's value and mirrors it onto the fill image and the handle. SetValue does all the
 * work; OnEnable and Update repeat it with the current value, so fields changed directly show at
 * the next update.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace pp {

PP_DEFINE_COMPONENT(Slider)

void Slider::Describe(ClassBuilder<Slider>& c) {
  c.Field("value", &Slider::value);
  c.Field("minValue", &Slider::minValue);
  c.Field("maxValue", &Slider::maxValue);
  c.Field("fill", &Slider::fill);
  c.Field("handle", &Slider::handle);
  c.Field("size", &Slider::size);
  c.Field("interactable", &Slider::interactable);
  c.Op("SetValue", &Slider::SetValue);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  // The range may be reversed: with minValue 10 and maxValue 0, a value of 2 is kept and
  // normalises to 0.8.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through, so it becomes the low end.
  value = std::isnan(v) ? lo : std::clamp(v, lo, hi);
  const float t = normalizedValue();
  if (Image* image = fill.get()) image->fillAmount = t;
  if (GameObject* h = handle.get()) {
    const Transform& bar = gameObject()->transform();
    // The bar is centred on its object: t 0.75 on a bar of width 4 gives local x 1.
    const Vec2 at = bar.TransformPoint({(t - 0.5f) * size.x, 0});
    Transform& ht = h->transform();
    ht.SetPosition({at.x, at.y, ht.position().z});
  }
}

}  // namespace pp
