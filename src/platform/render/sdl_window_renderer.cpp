/*
 * Opens the window with its renderer and takes each frame to the screen. BeginFrame chooses the
 * target, the frame texture or else the window itself; EndFrame copies the texture to the window,
 * if one was used, and presents. ReadPixels therefore has a picture only after such an EndFrame
 * and before the next BeginFrame. `windowed_` holds the placement saved on entering fullscreen and
 * applied on leaving it.
 */
#include "platform/render/sdl_window_renderer.h"

#include <cstring>

#include "platform/image/texture.h"
#include "platform/log/log.h"
#include "platform/log/quiet_stderr.h"

namespace pp {
namespace {

// The index -1 lets SDL take the first driver that has the flags. The fallback asks for no vsync,
// and null means that both attempts failed.
SDL_Renderer* MakeRenderer(SDL_Window* window, bool vsync) {
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                             (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, accelerated)) return r;
  Log(std::string("render: no accelerated renderer (") + SDL_GetError() +
      "), using the software renderer");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<SdlWindowRenderer> SdlWindowRenderer::Create(const WindowOptions& options) {
  // Only a display the player can see: SDL would otherwise fall back to its offscreen driver
  // and run with no window at all. SDL_VIDEODRIVER still chooses any driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  int started = 0;
  {
    QuietStderr quiet;  // the display libraries' own lines; SDL's error says what failed
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    Log(std::string("render: no display: ") + SDL_GetError());
    return nullptr;
  }
  const int x = options.position ? (*options.position)[0] : SDL_WINDOWPOS_CENTERED;
  const int y = options.position ? (*options.position)[1] : SDL_WINDOWPOS_CENTERED;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                           (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  SDL_Renderer* renderer = window ? MakeRenderer(window, options.vsync) : nullptr;
  int width = 0, height = 0;
  // The renderer reports pixels, which on a HiDPI display can exceed the size asked for in
  // `options`.
  if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    // The error is read before the cleanup calls, which could replace it.
    Log(std::string("render: cannot open the window: ") + SDL_GetError());
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<SdlWindowRenderer> made(
      new SdlWindowRenderer(window, renderer, width, height, options.fonts));
  // A window opened fullscreen thus returns to the requested size. Without a requested position,
  // Placement reads the one a normal window got; in fullscreen it stays unset and SetFullscreen
  // leaves the position alone.
  made->windowed_ = options;
  made->windowed_.fullscreen = false;
  if (!options.position) made->windowed_ = made->Placement();
  return made;
}

void SdlWindowRenderer::SetIcon(const Texture& picture) {
  // Texture rows run bottom first; SDL's surfaces top first.
  const int w = picture.width(), h = picture.height();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log(std::string("render: no window icon: ") + SDL_GetError());
    return;
  }
  const uint8_t* rows = picture.rgba().data();
  for (int row = 0; row < h; ++row) {
    // Each row is copied alone, as the surface's pitch may exceed w * 4 bytes. With h = 3, surface
    // row 0 takes texture row 2.
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch,
                rows + static_cast<size_t>(h - 1 - row) * w * 4, static_cast<size_t>(w) * 4);
  }
  SDL_SetWindowIcon(window_, surface);
  // SDL keeps its own copy of the icon.
  SDL_FreeSurface(surface);
}

bool SdlWindowRenderer::fullscreen() const {
  // The desktop fullscreen flag contains this bit, so the test covers both fullscreen modes.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindowRenderer::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  // Saved before the switch, after which the window has the display's size.
  if (on) windowed_ = Placement();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log(std::string("render: cannot change to ") + (on ? "fullscreen: " : "a window: ") +
        SDL_GetError());
    return;
  }
  if (on) return;
  SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  if (windowed_.position)
    SDL_SetWindowPosition(window_, (*windowed_.position)[0], (*windowed_.position)[1]);
}

WindowOptions SdlWindowRenderer::Placement() const {
  if (fullscreen()) return windowed_;
  WindowOptions placement = windowed_;
  int x = 0, y = 0;
  SDL_GetWindowSize(window_, &placement.width, &placement.height);
  SDL_GetWindowPosition(window_, &x, &y);
  placement.position = std::array<int, 2>{x, y};
  placement.fullscreen = false;
  return placement;
}

SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, int width,
                                     int height, const FontFiles& fonts)
    : SdlRendererCore(renderer, width, height, fonts), window_(window) {}

SdlWindowRenderer::~SdlWindowRenderer() {
  // A texture belongs to its renderer, so it goes before ShutDown; the window goes last, before
  // the video subsystem.
  frame_.reset();
  ShutDown();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowRenderer::PrepareFrameTexture(int width, int height) {
  // A changed output size falls through and replaces the texture.
  if (frame_ && frameWidth_ == width && frameHeight_ == height) return true;
  if (noFrameTexture_) return false;
  frame_.reset(
      SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!frame_) {
    Log(std::string("render: no frame texture, drawing straight to the window: ") + SDL_GetError());
    // A refusal is final: later frames neither try again nor repeat the log line.
    noFrameTexture_ = true;
    return false;
  }
  frameWidth_ = width;
  frameHeight_ = height;
  return true;
}

void SdlWindowRenderer::BeginFrame(const CameraView& camera, Color clear) {
  int width = OutputWidth(), height = OutputHeight();
  // Asked before the target is set, because with a texture as target SDL reports the texture's
  // size.
  SDL_GetRendererOutputSize(sdl(), &width, &height);
  finished_ = false;
  const bool toTexture = SDL_RenderTargetSupported(sdl()) && PrepareFrameTexture(width, height);
  SDL_SetRenderTarget(sdl(), toTexture ? frame_.get() : nullptr);
  BeginTarget(camera, clear, width, height);
}

void SdlWindowRenderer::EndFrame() {
  // A set target means this frame went to the texture. The window must be the target again before
  // the copy and the present.
  if (SDL_GetRenderTarget(sdl())) {
    SDL_SetRenderTarget(sdl(), nullptr);
    SDL_RenderCopy(sdl(), frame_.get(), nullptr, nullptr);
    finished_ = true;
  }
  SDL_RenderPresent(sdl());
  FinishFrame();
}

TexturePtr SdlWindowRenderer::ReadPixels() {
  if (!finished_) return nullptr;
  SDL_SetRenderTarget(sdl(), frame_.get());
  TexturePtr pixels = ReadTarget();
  // Back to the window, where the next BeginFrame expects the target when it asks for the output
  // size.
  SDL_SetRenderTarget(sdl(), nullptr);
  return pixels;
}

}  // namespace pp
