/*
 * Turns asset names into shared objects and remembers each answer. The constructor reads the
 * manifest into tables of sprite entries and sound files without opening any of those files. A
 * lookup tries its cache first, then builds the asset from the table, or from a path in the case
 * of controllers, and stores the result even when it is null.
 */
#include "platform/components/asset_database.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/json_file.h"
#include "platform/log/log.h"

namespace pp {

AssetDatabase::AssetDatabase(std::filesystem::path assetsDir, std::filesystem::path artDir)
    : assetsDir_(std::move(assetsDir)), artDir_(std::move(artDir)) {
  LoadManifest();
}

void AssetDatabase::LoadManifest() {
  const std::filesystem::path file = artDir_ / "manifest.json";
  // With the error code, a path that cannot be examined counts as absent instead of throwing.
  if (std::error_code ec; !std::filesystem::exists(file, ec)) {
    Log("assets: no art manifest at " + file.string() + "; pictures and sounds are missing");
    return;
  }
  try {
    const nlohmann::json m = ReadJsonFile(file);
    // A named object that outlives the loops, since items() refers to the object it walks. It lets
    // a manifest without one of the sections load as if that section were empty.
    static const nlohmann::json kNone = nlohmann::json::object();
    const auto sprites = m.find("sprites");
    const auto sounds = m.find("sounds");
    for (auto& [name, e] : (sprites != m.end() ? *sprites : kNone).items()) {
      auto pivot = e.value("pivot", nlohmann::json::array({0.5, 0.5}));
      // at() throws when a key is missing, so one bad entry abandons the whole manifest; pivot and
      // ppu fall back to defaults.
      spriteEntries_[name] = {e.at("file").get<std::string>(),
                              e.at("w").get<int>(),
                              e.at("h").get<int>(),
                              {pivot.at(0).get<float>(), pivot.at(1).get<float>()},
                              e.value("ppu", 100.0f)};
    }
    for (auto& [name, e] : (sounds != m.end() ? *sounds : kNone).items())
      soundFiles_[name] = e.at("file").get<std::string>();
  } catch (const std::exception& e) {
    Log(std::string("assets: the art manifest is damaged: ") + e.what());
    // Entries read before the error go too, so a damaged manifest never leaves a partial set.
    spriteEntries_.clear();
    soundFiles_.clear();
  }
}

SpritePtr AssetDatabase::Sprite(std::string_view name) {
  std::string key(name);
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  SpritePtr s;
  if (auto it = spriteEntries_.find(key); it != spriteEntries_.end()) {
    const SpriteEntry& e = it->second;
    // The pp:: is needed because plain Sprite means the method inside this class.
    s = std::make_shared<pp::Sprite>(artDir_ / e.file, e.w, e.h, e.pivot, e.ppu);
    s->name = key;
  } else {
    Log("assets: no sprite named '" + key + "'");
  }
  // Null is stored as well, so an unknown name is logged once and then answered from the cache.
  sprites_[key] = s;
  return s;
}

std::vector<SpritePtr> AssetDatabase::LoadedSprites() const {
  std::vector<SpritePtr> out;
  // Unknown names sit in the cache as null and are skipped. The order is that of the hash map,
  // hence unspecified.
  for (const auto& [name, sprite] : sprites_)
    if (sprite) out.push_back(sprite);
  return out;
}

AudioClipPtr AssetDatabase::Sound(std::string_view name) {
  std::string key(name);
  if (auto it = sounds_.find(key); it != sounds_.end()) return it->second;
  AudioClipPtr c;
  if (auto it = soundFiles_.find(key); it != soundFiles_.end())
    c = AudioClip::OpenWav(artDir_ / it->second);
  else
    Log("assets: no sound named '" + key + "'");
  sounds_[key] = c;
  return c;
}

ControllerPtr AssetDatabase::Controller(std::string_view name) {
  std::string key(name);
  if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
  // Controllers have no manifest entry: the name "door" leads to anim/door.json under the assets
  // folder.
  ControllerPtr c = AnimatorController::LoadFile(assetsDir_ / "anim" / (key + ".json"));
  if (!c) Log("assets: no animator controller named '" + key + "'");
  controllers_[key] = c;
  return c;
}

}  // namespace pp
