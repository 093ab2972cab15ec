#pragma once
// A bar showing a value between `minValue` and `maxValue`: its fill image shows the normalised
// value as its fill amount and its handle rides along the bar. The value is set from code (or
// content); the slider takes no pointer input.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pp {

class Image;

class Slider : public Component {
  PP_COMPONENT(Slider)
 public:
  float value = 0;  // kept within the range by SetValue and every frame
  float minValue = 0;
  float maxValue = 1;
  Ref<Image> fill;           // its fillAmount follows normalizedValue()
  Ref<GameObject> handle;    // optional; placed on the bar's centre line at the value
  Vec2 size;                 // the bar, world units before scaling; the handle moves along x
  bool interactable = true;  // kept for content; nothing reads it while sliders take no input

  // Clamps `v` to the range and moves the fill and the handle at once.
  void SetValue(float v);
  // The value as a fraction of the range, 0..1 (0 when the range is empty).
  float normalizedValue() const;

  void OnEnable() override { SetValue(value); }
  void Update() override { SetValue(value); }
};

}  // namespace pp
