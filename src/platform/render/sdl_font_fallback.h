#pragma once
// Fonts for the characters the bundled font lacks: one per character, found through fontconfig
// and opened once, so a name in another script or with emoji draws from a font that has it.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace pp {

// Sizes are asked for per draw; fonts are opened once at this size and resized.
constexpr int kFontOpenSize = 32;

class SdlFontFallback {
 public:
  SdlFontFallback() = default;
  ~SdlFontFallback();
  SdlFontFallback(const SdlFontFallback&) = delete;
  SdlFontFallback& operator=(const SdlFontFallback&) = delete;

  // A font on this machine that draws `cp`; nullptr when none does (or fontconfig is missing).
  TTF_Font* FontFor(char32_t cp);

 private:
  bool Started();
  TTF_Font* Open(const std::string& file, int index);

  bool tried_ = false;
  FcConfig* config_ = nullptr;  // owned: this cache's own view of the machine's fonts
  std::unordered_map<char32_t, TTF_Font*> byChar_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;  // owned; nullptr when unopenable
};

}  // namespace pp
