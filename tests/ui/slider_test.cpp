/*
 * Checks that a slider keeps its value within its range and passes the result on to a fill image
 * and a handle. SetValue must do this at once, while a value written straight to the field is
 * corrected during the next frame.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace pp::test {
namespace {

TEST_F(UiTest, SliderClampsItsValueAndDrivesItsFillAndHandle) {
  GameObject* bar = Object("LevelSlider", {1, 0});
  auto* fill = Object("Fill", {1, 0}, bar)->AddComponent<Image>();
  GameObject* handle = Object("Handle", {0, 5}, bar);
  auto* slider = bar->AddComponent<Slider>();
  slider->fill = fill;
  slider->handle = handle;
  slider->size = {4, 0.5f};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN has to land on the minimum; an ordinary clamp could let it through, since comparisons with
  // it are false.
  for (auto [in, out] : {std::pair{0.25f, 0.25f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {nan, 0.0f}}) {
    slider->SetValue(in);
    EXPECT_FLOAT_EQ(slider->value, out) << in;
    EXPECT_FLOAT_EQ(fill->fillAmount, out) << in;  // at once, not next frame
    // The bar is centred at x = 1 and 4 wide, so it starts at -1; a value of 0.25 puts the handle
    // at 0.
    EXPECT_FLOAT_EQ(handle->transform().position().x, 1 - 2 + 4 * out) << in;
    EXPECT_FLOAT_EQ(handle->transform().position().y, 0) << in;
  }

  slider->minValue = 10;
  slider->maxValue = 20;
  // 15 lies halfway between 10 and 20, so the fill gets 0.5, not the raw value.
  slider->SetValue(15);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);

  // A value written directly (content, the driver) is brought in range by the next frame.
  slider->value = 50;
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 20);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1);
}

}  // namespace
}  // namespace pp::test
