#pragma once
// GPU copies of our textures. A texture is uploaded the first time it is drawn and again when its
// version changes; copies of textures not drawn for a while, or whose texture is gone, are freed.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/image/texture.h"
#include "platform/render/sdl_handles.h"

namespace pp {

class SdlTextureCache {
 public:
  explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The up-to-date copy of `texture`, its rows top row first (SDL's order); nullptr when it
  // cannot be made (logged once per texture version).
  SDL_Texture* Get(const TexturePtr& texture, uint64_t frame);
  // Frees copies last used more than `maxIdleFrames` before `frame`, and those of dead textures.
  void Evict(uint64_t frame, uint64_t maxIdleFrames);

  uint64_t uploads() const { return uploads_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> owner;  // tells a live texture from a new one at the same address
    SdlTextureHandle sdl;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
  };

  bool Upload(const Texture& texture, Entry& entry);

  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Entry> entries_;
  uint64_t uploads_ = 0;
};

}  // namespace pp
