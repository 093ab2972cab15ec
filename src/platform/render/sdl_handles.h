#pragma once
// Owning handles for SDL objects, so every early return frees what it made.
#include <SDL.h>

#include <memory>

namespace pp {

struct SdlTextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlTextureHandle = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SdlSurfaceHandle = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

}  // namespace pp
