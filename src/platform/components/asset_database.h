#pragma once
// Content assets by name: sprites and sounds from the generated art folder's manifest,
// animator controllers from assets/anim/. Loaded on first use and kept for the run.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/image/sprite.h"

namespace pp {

using ControllerPtr = std::shared_ptr<const AnimatorController>;

class AssetDatabase {
 public:
  // `artDir` holds manifest.json with the sprites and sounds; `assetsDir` the content files.
  AssetDatabase(std::filesystem::path assetsDir, std::filesystem::path artDir);

  // nullptr (and one log line per name) when the name is unknown.
  SpritePtr Sprite(std::string_view name);
  AudioClipPtr Sound(std::string_view name);
  ControllerPtr Controller(std::string_view name);
  // The sprites handed out so far (once the scene is loaded: every one it names), undecoded ones
  // included.
  std::vector<SpritePtr> LoadedSprites() const;

  const std::filesystem::path& assetsDir() const { return assetsDir_; }

 private:
  struct SpriteEntry {
    std::string file;
    int w, h;
    Vec2 pivot;
    float ppu;
  };
  void LoadManifest();

  std::filesystem::path assetsDir_, artDir_;
  std::unordered_map<std::string, SpriteEntry> spriteEntries_;
  std::unordered_map<std::string, std::string> soundFiles_;
  std::unordered_map<std::string, SpritePtr> sprites_;
  std::unordered_map<std::string, AudioClipPtr> sounds_;
  std::unordered_map<std::string, ControllerPtr> controllers_;
};

}  // namespace pp
