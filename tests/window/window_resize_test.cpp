// The game window can be resized: the portrait play area stays whole, scaled to fit and
// centred, with bars on the sides that do not fit, and taps map through the letterbox.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/sdl_window_renderer.h"

namespace pp {
namespace {

Color32 At(const Texture& frame, int x, int yDown) {
  return frame.GetPixel(x, frame.height() - 1 - yDown);
}

TEST(WindowResizeTest, AResizedWindowKeepsThePortraitAreaLetterboxed) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto window = SdlWindowRenderer::Create();
  ASSERT_NE(window, nullptr);
  window->SetLetterboxColor({0, 0, 0, 1});
  for (auto [w, h] : {std::pair{900, 600}, std::pair{300, 900}, std::pair{450, 800}}) {
    SDL_SetWindowSize(window->window(), w, h);
    window->BeginFrame(CameraView{}, {0, 0, 1, 1});
    window->EndFrame();
    const TexturePtr frame = window->ReadPixels();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), w);
    ASSERT_EQ(frame->height(), h);
    const RectI area = window->View().Viewport();
    EXPECT_NEAR(static_cast<double>(area.w) / area.h, 5.625 / 10, 0.01) << w << "x" << h;
    EXPECT_TRUE(area.w == w || area.h == h) << "scaled to fit one side";
    EXPECT_EQ(At(*frame, w / 2, h / 2), (Color32{0, 0, 255, 255}));
    if (area.x > 0) {
      EXPECT_EQ(At(*frame, area.x / 2, h / 2), (Color32{0, 0, 0, 255})) << "side bars";
    }
    if (area.y > 0) {
      EXPECT_EQ(At(*frame, w / 2, area.y / 2), (Color32{0, 0, 0, 255})) << "top and bottom bars";
    }
    const Vec2 centre = window->ScreenToWorld({w / 2.0f, h / 2.0f});
    EXPECT_NEAR(centre.x, 0, 0.02);
    EXPECT_NEAR(centre.y, 0, 0.02);
    const Vec2 top = window->ScreenToWorld({w / 2.0f, static_cast<float>(area.y)});
    EXPECT_NEAR(top.y, 5, 0.02) << "the top of the play area is the top of the view";
  }
}

}  // namespace
}  // namespace pp
