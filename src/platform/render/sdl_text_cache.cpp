#include "platform/render/sdl_text_cache.h"

#include <algorithm>
#include <functional>

#include "platform/log/log.h"

namespace pp {
namespace {

// Sizes are asked for per draw; fonts are opened once at this size and resized.
constexpr int kOpenSize = 32;

TTF_Font* OpenFont(const std::filesystem::path& file) {
  TTF_Font* font = TTF_OpenFont(file.c_str(), kOpenSize);
  if (!font)
    Log("render: text disabled, cannot open font " + file.string() + ": " + TTF_GetError());
  return font;
}

int WrappedAlign(HAlign a) {
  switch (a) {
    case HAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case HAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case HAlign::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

// True when a line of `text` is wider than `wrapPx`. Text that fits is rendered unwrapped, so
// its image is as wide as its widest line rather than as wide as the box.
bool NeedsWrap(TTF_Font* font, std::string_view text, int wrapPx) {
  if (wrapPx <= 0) return false;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line(text.substr(start, end - start));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0 || w > wrapPx) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

size_t SdlTextCache::Hash::operator()(const TextKeyView& k) const {
  size_t h = std::hash<std::string_view>{}(k.text);
  for (int part :
       {k.emPx, k.outlinePx, k.wrapPx, static_cast<int>(k.bold), static_cast<int>(k.align)}) {
    h = h * 1000003u ^ static_cast<size_t>(part);
  }
  return h;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, const FontFiles& fonts) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    Log(std::string("render: text disabled, SDL_ttf failed to start: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  regular_ = OpenFont(fonts.regular);
  bold_ = regular_ ? OpenFont(fonts.bold) : nullptr;
  if (!bold_ && regular_) {
    TTF_CloseFont(regular_);
    regular_ = nullptr;
  }
}

SdlTextCache::~SdlTextCache() {
  images_.clear();
  if (bold_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
  if (ttfStarted_) TTF_Quit();
}

const TextImage* SdlTextCache::Get(const TextKeyView& key, uint64_t frame) {
  if (!regular_ || key.text.empty() || key.emPx <= 0) return nullptr;
  auto it = images_.find(key);
  if (it == images_.end()) {
    Key stored{std::string(key.text), key};
    stored.rest.text = {};
    it = images_.emplace(std::move(stored), Render(key)).first;
  }
  it->second.lastUsed = frame;
  return it->second.fill ? &it->second : nullptr;
}

void SdlTextCache::Evict(uint64_t frame, uint64_t maxIdleFrames) {
  std::erase_if(images_,
                [&](const auto& item) { return frame - item.second.lastUsed > maxIdleFrames; });
}

TextImage SdlTextCache::Render(const TextKeyView& key) {
  ++renders_;
  TTF_Font* font = key.bold ? bold_ : regular_;
  TTF_SetFontSize(font, key.emPx);
  TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
  TextImage image;
  int fillWrap = key.wrapPx > 0 ? std::max(1, key.wrapPx - 2 * key.outlinePx) : 0;
  if (!NeedsWrap(font, key.text, fillWrap)) fillWrap = 0;
  image.fill = RenderPass(font, key, 0, fillWrap, &image.fillWidth, &image.fillHeight);
  image.width = image.fillWidth;
  image.height = image.fillHeight;
  if (image.fill && key.outlinePx > 0) {
    const int outlineWrap = fillWrap > 0 ? fillWrap + 2 * key.outlinePx : 0;
    image.outline = RenderPass(font, key, key.outlinePx, outlineWrap, &image.width, &image.height);
    image.outlinePx = image.outline ? key.outlinePx : 0;
  }
  return image;
}

SdlTextureHandle SdlTextCache::RenderPass(TTF_Font* font, const TextKeyView& key, int outlinePx,
                                          int wrapPx, int* width, int* height) {
  TTF_SetFontOutline(font, outlinePx);
  const std::string text(key.text);
  SdlSurfaceHandle surface(
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapPx));
  TTF_SetFontOutline(font, 0);
  if (!surface) {
    Log("render: cannot render text '" + text + "': " + TTF_GetError());
    return nullptr;
  }
  SdlTextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) {
    Log("render: cannot upload text '" + text + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  *width = surface->w;
  *height = surface->h;
  return texture;
}

}  // namespace pp
