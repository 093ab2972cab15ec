/*
 * Keeps one streaming SDL texture per source texture and refreshes it on demand. Get finds or
 * makes the entry, compares versions and lets Upload copy the pixels; Evict later frees idle or
 * orphaned entries, so a returned pointer must not be kept across it.
 */
#include "platform/render/sdl_texture_cache.h"

#include <cstring>
#include <string>

#include "platform/log/log.h"

namespace pp {

SDL_Texture* SdlTextureCache::Get(const TexturePtr& texture, uint64_t frame) {
  Entry& entry = entries_[texture.get()];
  // A new entry has an empty owner, which also counts as expired, so first use and a reused
  // address take the same path.
  if (entry.owner.expired()) entry = Entry{texture, nullptr, 0, 0};
  entry.lastUsed = frame;
  if (entry.version != texture->version()) {
    // Noted before the upload, so a failure is not repeated until the version changes.
    entry.version = texture->version();
    if (!Upload(*texture, entry)) entry.sdl.reset();
  }
  if (entry.sdl) {
    // Set on each call, so a changed filter needs no new upload.
    SDL_SetTextureScaleMode(entry.sdl.get(), texture->filter == FilterMode::Bilinear
                                                 ? SDL_ScaleModeLinear
                                                 : SDL_ScaleModeNearest);
  }
  return entry.sdl.get();
}

bool SdlTextureCache::Upload(const Texture& texture, Entry& entry) {
  const int w = texture.width(), h = texture.height();
  if (!entry.sdl) {
    entry.sdl.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!entry.sdl) {
      Log("render: cannot upload texture '" + texture.name + "' (" + std::to_string(w) + "x" +
          std::to_string(h) + "): " + SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(entry.sdl.get(), SDL_BLENDMODE_BLEND);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(entry.sdl.get(), nullptr, &pixels, &pitch) != 0) {
    Log("render: cannot lock texture '" + texture.name + "': " + SDL_GetError());
    return false;
  }
  // Our rows run bottom to top; SDL's run top to bottom.
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  const uint8_t* src = texture.rgba().data();
  for (int y = 0; y < h; ++y) {
    // With h = 4, source row 0 lands in row 3. SDL's pitch may exceed rowBytes, hence the copy row
    // by row.
    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(h - 1 - y) * pitch,
                src + y * rowBytes, rowBytes);
  }
  SDL_UnlockTexture(entry.sdl.get());
  ++uploads_;
  return true;
}

void SdlTextureCache::Evict(uint64_t frame, uint64_t maxIdleFrames) {
  std::erase_if(entries_, [&](const auto& item) {
    const Entry& e = item.second;
    // With frame 100 and a limit of 60, an entry last used at 40 stays and one from 39 goes.
    return e.owner.expired() || frame - e.lastUsed > maxIdleFrames;
  });
}

}  // namespace pp
