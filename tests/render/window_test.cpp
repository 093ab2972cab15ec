// The window side without a display: SDL's event queue and the dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "pixel_probe.h"
#include "platform/render/sdl_window_events.h"
#include "platform/render/sdl_window_renderer.h"

namespace pp {
namespace {

// Tests push SDL events by hand and let Poll turn them into one InputEvents. The queue belongs to
// the events subsystem, so that has to be up before the first Push.
class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // SDL copies the event into its queue, so the caller's local may go out of scope. A return of 1
  // means queued; 0 means filtered out. A failed ASSERT leaves only this helper, and the test
  // itself runs on.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Fills the button member of the event union, so `type` must be a button press or release, not
  // motion. `which` is the mouse id, by which SDL marks mouse events it made from touches.
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // A nonzero `repeat` marks the auto-repeat of a held key.
  static void Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    Push(e);
  }
  // SDL reports finger positions as fractions of the window, 0 to 1, not as pixels.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  static void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }

  // Lives through the whole test because it carries the held pointer from one Poll to the next.
  SdlWindowEvents events_;
  InputEvents in_;
};

TEST_F(WindowEventsTest, OneFrameCollectsPointerKeysTextAndWindowState) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Mouse(SDL_MOUSEBUTTONDOWN, 99, 99, 0, SDL_BUTTON_RIGHT);  // only the left button points
  Key(SDLK_ESCAPE);
  Key(SDLK_BACKSPACE);
  Key(SDLK_BACKSPACE, 1);  // held backspace keeps deleting
  Key(SDLK_RETURN);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The two escaped bytes are the UTF-8 form of the last letter, so the comparison below needs
  // this source read as UTF-8.
  std::strcpy(text.text.text, "Zo\xc3\xab");
  Push(text);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);

  events_.Poll(in_);
  EXPECT_TRUE(in_.pointerDown);
  // Would be (99, 99) if the right button's later press had counted.
  EXPECT_EQ(in_.pointerDownPosition, (Vec2{10, 20}));
  EXPECT_TRUE(in_.pointerHeld);
  EXPECT_TRUE(in_.backDown);
  EXPECT_EQ(in_.backspaces, 2);
  EXPECT_EQ(in_.returns, 1);
  EXPECT_EQ(in_.text, "Zoë");
  EXPECT_TRUE(in_.focusLost);
  EXPECT_TRUE(in_.minimized);
  EXPECT_TRUE(in_.quit);
  EXPECT_FALSE(in_.focusGained || in_.restored || in_.pointerUp);

  // The next frame starts clean but remembers the held pointer.
  events_.Poll(in_);
  EXPECT_FALSE(in_.pointerDown || in_.backDown || in_.quit || in_.focusLost || in_.minimized);
  EXPECT_TRUE(in_.text.empty());
  EXPECT_EQ(in_.backspaces, 0);
  EXPECT_TRUE(in_.pointerHeld);
  EXPECT_EQ(in_.pointerPosition, (Vec2{10, 20}));

  // The release carries a position of its own, which replaces that of the press.
  Mouse(SDL_MOUSEBUTTONUP, 30, 40);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Window(SDL_WINDOWEVENT_RESTORED);
  events_.Poll(in_);
  EXPECT_TRUE(in_.pointerUp);
  EXPECT_FALSE(in_.pointerHeld);
  EXPECT_EQ(in_.pointerPosition, (Vec2{30, 40}));
  EXPECT_TRUE(in_.focusGained && in_.restored);
}

TEST_F(WindowEventsTest, RepeatedBackKeyAndAndroidBackCountOnce) {
  // Back acts on the first press only, unlike backspace, where auto-repeat counts too.
  Key(SDLK_ESCAPE, 1);
  events_.Poll(in_);
  EXPECT_FALSE(in_.backDown);
  Key(SDLK_AC_BACK);
  events_.Poll(in_);
  EXPECT_TRUE(in_.backDown);
}

TEST_F(WindowEventsTest, OnlyThePrimaryFingerPointsAndMouseCopiesOfTouchesAreDropped) {
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
  // If this copy were taken, the pointer would jump from the finger's position to (5, 5).
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);
  events_.Poll(in_);
  EXPECT_TRUE(in_.pointerDown);
  EXPECT_EQ(in_.pointerDownPosition, (Vec2{0.25f, 0.5f}));  // no window: normalised

  // Finger 7 is still down, so neither event of finger 8 may start a press or end the one being
  // held.
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger
  Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  events_.Poll(in_);
  EXPECT_FALSE(in_.pointerDown || in_.pointerUp);
  EXPECT_TRUE(in_.pointerHeld);

  // The release is matched by finger id; the mouse copy after it must not move the pointer to (5,
  // 5).
  Finger(SDL_FINGERUP, 7, 0.3f, 0.6f);
  Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_TOUCH_MOUSEID);
  events_.Poll(in_);
  EXPECT_TRUE(in_.pointerUp);
  EXPECT_FALSE(in_.pointerHeld);
  EXPECT_EQ(in_.pointerPosition, (Vec2{0.3f, 0.6f}));
}

TEST(SdlWindowRendererTest, DrawsPresentsAndReadsBackOnTheDummyDriver) {
  // SDL picks its driver when video starts, so this has to come before Create. The variable stays
  // set for the rest of the process.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto renderer = SdlWindowRenderer::Create();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->OutputWidth(), 450);
  EXPECT_EQ(renderer->OutputHeight(), 800);
  // The second pass shows that a finished frame leaves the renderer ready to begin another.
  for (int frame = 0; frame < 2; ++frame) {
    renderer->BeginFrame(CameraView{}, {0, 0, 1, 1});
    SpriteDraw quad;
    quad.size = {1, 1};
    quad.position = {1, 2};
    quad.tint = {1, 0, 0, 1};
    renderer->DrawSprite(quad);
    renderer->EndFrame();
  }
  const TexturePtr frame = renderer->ReadPixels();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->width(), 450);
  // At 80 pixels per unit, world (1, 2) is pixel (225 + 80, 400 - 160) = (305, 240). Pixel (10,
  // 10) is clear of the quad and shows the blue background.
  const Vec2 p = renderer->View().WorldToScreen({1, 2});
  EXPECT_TRUE(test::Near(test::At(*frame, p.x, p.y), {255, 0, 0, 255}));
  EXPECT_TRUE(test::Near(test::At(*frame, 10, 10), {0, 0, 255, 255}));

  SdlWindowEvents events(renderer->window());
  InputEvents in;
  events.StartTextInput();
  // Drains whatever creating the window queued; none of it may read as a quit.
  events.Poll(in);
  events.StopTextInput();
  EXPECT_FALSE(in.quit);
}

}  // namespace
}  // namespace pp
