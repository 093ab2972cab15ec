#include "app/state_hash.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "state/modules.h"
#include "state/saved_keys.h"

namespace pp {
namespace {

// Knife numbers whose ownership key is hashed; more than the shop sells.
constexpr int kKnivesHashed = 32;

// FNV-1a over the bytes it is given.
class StateHash {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
  }
  void Text(std::string_view s) {
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Int(bits);
  }
  void Vector(Vec3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t HashState(const World& world) {
  StateHash h;
  for (const auto& o : world.objects()) {
    // Templates never run: how content is split into them is no part of the game's state.
    if (world.IsTemplate(*o)) continue;
    h.Text(o->name);
    h.Int(o->activeSelf());
    h.Vector(o->transform().localPosition);
    h.Vector(o->transform().localEulerAngles);
    h.Vector(o->transform().localScale);
  }
  using namespace SavedKeys;
  for (const char* key : {kLevCount, kFirst, kIndexAvatar, kUseMyImage, kCoins, kKnifeSel}) {
    h.Text(key);
    h.Int(PlayerPrefs::GetInt(key, -1));
  }
  h.Text(PlayerPrefs::GetString(kYourName, ""));
  for (int k = 0; k < kKnivesHashed; ++k) h.Int(PlayerPrefs::GetInt(KnifeOwned(k), -1));
  for (const StaticFieldInfo& f : Modules::StaticType().fields) {
    h.Text(f.name);
    h.Text(f.get().dump());
  }
  return h.value();
}

}  // namespace pp
