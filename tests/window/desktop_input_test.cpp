// The desktop's keys and gamepads, and the fullscreen toggle kept between runs, through SDL
// events on the dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/engine_host.h"
#include "app/window_input.h"
#include "app/window_placement.h"
#include "platform/core/world.h"
#include "platform/render/sdl_window_events.h"
#include "platform/render/sdl_window_renderer.h"
#include "platform/ui/input_field.h"
#include "scene/game_manager.h"
#include "support/temp_dir.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

// Holds a window on the dummy driver and the reader of its events. Tests put input into SDL's
// queue or a virtual gamepad, collect it with Poll and turn it into a game frame with FrameInput.
class DesktopInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This has to come before Create, since SDL picks its video driver when the video subsystem
    // starts.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    window = SdlWindowRenderer::Create();
    ASSERT_NE(window, nullptr);
    events = std::make_unique<SdlWindowEvents>(window->window());
    // Creating the window queues events of its own; dropping them leaves the first Poll with just
    // what the test sends.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The reader was built on the window's SDL handle, so it goes before the window.
    events.reset();
    window.reset();
  }

  // Starts from an empty InputEvents each time, so a result holds what arrived since the previous
  // Poll and no flags carry over.
  InputEvents Poll() {
    InputEvents ev;
    events->Poll(ev);
    return ev;
  }

  // Queues a key press without a matching release. SDL copies the event into its queue, so the
  // local may go out of scope.
  static void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<SdlWindowRenderer> window;
  std::unique_ptr<SdlWindowEvents> events;
};

TEST_F(DesktopInputTest, KeysTapTheGameToggleFullscreenAndGoBack) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool repeat;
    bool tap, submit, fullscreen, back;
  } cases[] = {
      {SDLK_SPACE, KMOD_NONE, false, true, false, false, false},
      {SDLK_RETURN, KMOD_NONE, false, true, true, false, false},
      {SDLK_KP_ENTER, KMOD_NONE, false, true, true, false, false},
      {SDLK_SPACE, KMOD_NONE, true, false, false, false, false},  // a held key taps once
      {SDLK_RETURN, KMOD_LALT, false, false, false, true, false},
      {SDLK_F11, KMOD_NONE, false, false, false, true, false},
      {SDLK_F11, KMOD_NONE, true, false, false, false, false},
      {SDLK_ESCAPE, KMOD_NONE, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    Key(c.key, c.mod, c.repeat);
    const InputEvents ev = Poll();
    // The second argument is the pointer's world position. A tap made by a key must ignore this
    // {5, 5} and land on kPlayTapPoint.
    const InputFrame in = FrameInput(ev, {5, 5});
    const std::string what = std::string(SDL_GetKeyName(c.key)) + (c.mod ? " with Alt" : "") +
                             (c.repeat ? " (repeat)" : "");
    EXPECT_EQ(in.pointerDown, c.tap) << what;
    if (c.tap) {
      EXPECT_EQ(in.pointerWorld.x, EngineHost::kPlayTapPoint.x) << what;
      EXPECT_EQ(in.pointerWorld.y, EngineHost::kPlayTapPoint.y) << what;
    }
    EXPECT_EQ(in.submit, c.submit) << what;
    // The fullscreen toggle is read from the polled events, whereas the other results are read
    // from the game's frame.
    EXPECT_EQ(ev.toggleFullscreen, c.fullscreen) << what;
    EXPECT_EQ(in.backDown, c.back) << what;
  }
}

TEST_F(DesktopInputTest, EnterAndSpaceGoToTheTextBeingEditedWithoutTapping) {
  World world;
  GameObject* name = world.CreateObject("Name");
  name->AddComponent<InputField>();
  world.Activate(name);
  // The selection is set through a static call, not through this world, so the test has to clear
  // it again itself.
  EventSystem::SetSelectedGameObject(name);
  Key(SDLK_RETURN);
  InputFrame in = FrameInput(Poll(), {});
  EXPECT_TRUE(in.submit);
  EXPECT_FALSE(in.pointerDown) << "Enter ends the editing, it throws no knife";
  Key(SDLK_SPACE);
  in = FrameInput(Poll(), {});
  EXPECT_FALSE(in.pointerDown);
  // With nothing selected Space is a tap again, and no selection is left pointing into a world
  // about to be destroyed.
  EventSystem::SetSelectedGameObject(nullptr);
  Key(SDLK_SPACE);
  EXPECT_TRUE(FrameInput(Poll(), {}).pointerDown);
}

TEST_F(DesktopInputTest, AMouseTapWinsOverAKeyInTheSameFrame) {
  InputEvents ev;
  ev.pointerDown = true;
  // Both sources report a tap; the position must stay the mouse's 1.5 and not become
  // kPlayTapPoint.
  ev.tapKeys = 1;
  const InputFrame in = FrameInput(ev, {1.5f, 2.0f});
  EXPECT_TRUE(in.pointerDown);
  EXPECT_EQ(in.pointerWorld.x, 1.5f);
}

TEST_F(DesktopInputTest, AGamepadPluggedInTapsGoesBackAndPausesAndCanBeUnplugged) {
  // The dummy driver's window never has the focus, without which SDL drops gamepad events.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  events->StartGamepads();
  for (int round = 0; round < 2; ++round) {  // plugged in, out and in again
    // A virtual pad with 6 axes, all controller buttons and no hats. Being of the game controller
    // type, it gets a button mapping from SDL.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The reader learns of the new pad from a queued event, so the count is right only after a
    // Poll.
    Poll();
    ASSERT_EQ(events->gamepadCount(), 1) << "round " << round;
    // The test needs its own handle to the pad in order to set its buttons.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();

    struct Press {
      SDL_GameControllerButton button;
      bool tap, back, pause;
    } presses[] = {
        {SDL_CONTROLLER_BUTTON_A, true, false, false},
        {SDL_CONTROLLER_BUTTON_B, false, true, false},
        {SDL_CONTROLLER_BUTTON_START, false, false, true},
        {SDL_CONTROLLER_BUTTON_Y, false, false, false},
    };
    for (const Press& p : presses) {
      SDL_JoystickSetVirtualButton(stick, p.button, SDL_PRESSED);
      // SDL turns a virtual button's state into an event when it updates the joysticks, so the
      // Poll must fall between press and release, or the press would go unseen.
      const InputFrame in = FrameInput(Poll(), {});
      SDL_JoystickSetVirtualButton(stick, p.button, SDL_RELEASED);
      // Consumes the release, so the next press starts with all buttons up and nothing left in the
      // queue.
      Poll();
      const char* name = SDL_GameControllerGetStringForButton(p.button);
      EXPECT_EQ(in.pointerDown, p.tap) << name;
      EXPECT_EQ(in.backDown, p.back) << name;
      EXPECT_EQ(in.pauseDown, p.pause) << name;
      // What the game's components read.
      Input::SetFrame(in);
      EXPECT_EQ(Input::GetKeyDown(KeyCode::Pause), p.pause) << name;
      EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), p.back) << name;
    }
    // The input frame is static; an empty one keeps the last press from leaking into later tests.
    Input::SetFrame({});
    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    Poll();
    EXPECT_EQ(events->gamepadCount(), 0) << "round " << round;
  }
}

// The quit box between levels, opened by the back key: Space, Enter and a gamepad's A each press
// its default button (stay), which closes it without starting a level behind it.
TEST_F(DesktopInputTest, SpaceEnterAndAPressTheDefaultButtonOfTheBoxThatIsUp) {
  // Declared before the host, so the folder outlives the host that uses it.
  test::TempDir dir;
  HostOptions options = HostOptions::Defaults();
  options.dataDir = dir / "data";
  options.memoryStore = true;
  EngineHost host(options);
  std::string error;
  ASSERT_TRUE(host.Boot(&error)) << error;
  host.Frame();
  GameManager* gm = host.world().FindObjectOfType<GameManager>();
  ASSERT_NE(gm, nullptr);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  events->StartGamepads();
  const int device =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Poll();
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr) << SDL_GetError();

  for (const char* press : {"Space", "Enter", "A"}) {
    // Each pass opens the box anew, because the press of the pass before has closed it.
    host.QueueBack();
    host.Frame();
    ASSERT_TRUE(gm->QuitGame->activeSelf()) << press;
    const std::string_view p = press;
    if (p == "A")
      SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    else
      Key(p == "Space" ? SDLK_SPACE : SDLK_RETURN);
    host.SetInput(FrameInput(Poll(), {}));
    host.Frame();
    // Runs for the key passes too, where the button is already up and nothing changes.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    Poll();
    EXPECT_FALSE(gm->QuitGame->activeSelf()) << press;
    KnifeScript* knife = host.world().FindObjectOfType<KnifeScript>();
    ASSERT_NE(knife, nullptr);
    // The press also arrives as a tap on the play area, so this shows that the box took it and the
    // game behind did not.
    EXPECT_EQ(knife->Playable, 0) << press << ": no level starts behind the box";
  }
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
}

TEST_F(DesktopInputTest, FullscreenKeepsTheWindowedPlaceAndTheNextRunStartsAsLeft) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "window.json";
  // Size and place are set while still windowed; they are the values that going fullscreen must
  // not replace.
  SDL_SetWindowSize(window->window(), 500, 700);
  SDL_SetWindowPosition(window->window(), 40, 30);
  window->SetFullscreen(true);
  ASSERT_TRUE(window->fullscreen());
  WindowOptions placement = window->Placement();
  EXPECT_EQ(placement.width, 500);
  EXPECT_EQ(placement.height, 700) << "the windowed size, not the screen's";
  // The fullscreen state is copied in separately, so the file records both the windowed place and
  // the mode to start in.
  placement.fullscreen = window->fullscreen();
  ASSERT_TRUE(SaveWindowPlacement(file, placement));

  const WindowOptions next = LoadWindowPlacement(file, {});
  EXPECT_TRUE(next.fullscreen);
  EXPECT_EQ(next.width, 500);
  EXPECT_EQ(next.height, 700);
  // The position is optional, so it must be known to be present before it is dereferenced below.
  ASSERT_TRUE(next.position);
  EXPECT_EQ((*next.position)[0], 40);
  EXPECT_EQ((*next.position)[1], 30);

  window->SetFullscreen(false);
  EXPECT_FALSE(window->fullscreen());
  int w = 0, h = 0;
  SDL_GetWindowSize(window->window(), &w, &h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 700);
}

TEST(WindowPlacement, ADamagedOrStrangeFileKeepsTheDefaults) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "window.json";
  WindowOptions defaults;
  // Bad values fall back without discarding good ones: "yes" is no boolean, so fullscreen stays
  // false while the width of 600 is kept; 600.5 is no whole number, so the width falls back while
  // fullscreen true is kept.
  struct Case {
    const char* text;
    int width;
    bool fullscreen;
  } cases[] = {
      {"not json", defaults.width, false},
      {R"({"width": 5, "height": 800})", defaults.width, false},
      {R"({"width": 600, "height": 900, "fullscreen": "yes"})", 600, false},
      {R"({"width": 600.5, "height": 900, "fullscreen": true})", defaults.width, true},
  };
  for (const Case& c : cases) {
    // Opening the file empties it of the previous case, and the temporary stream closes at the end
    // of the statement, so the text is on disk before it is loaded.
    std::ofstream(file) << c.text;
    const WindowOptions o = LoadWindowPlacement(file, defaults);
    EXPECT_EQ(o.width, c.width) << c.text;
    EXPECT_EQ(o.fullscreen, c.fullscreen) << c.text;
  }
  EXPECT_EQ(LoadWindowPlacement(dir / "missing.json", defaults).width, defaults.width);
}

}  // namespace
}  // namespace pp
