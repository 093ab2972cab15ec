#pragma once
// A saved-key store that lives only as long as the process: for tests and for runs without disk.
#include "platform/store/prefs_map.h"
#include "platform/store/prefs_store.h"

namespace pp {

class MemoryPrefsStore : public IPrefsStore {
 public:
  int GetInt(std::string_view key, int def) const override { return map_.GetInt(key, def); }
  void SetInt(std::string_view key, int value) override { map_.Set(key, value); }
  std::string GetString(std::string_view key, std::string_view def) const override {
    return map_.GetString(key, def);
  }
  void SetString(std::string_view key, std::string_view value) override {
    map_.Set(key, std::string(value));
  }
  bool HasKey(std::string_view key) const override { return KindOf(key) != PrefKind::None; }
  PrefKind KindOf(std::string_view key) const override { return map_.KindOf(key); }
  void DeleteKey(std::string_view key) override { map_.Erase(key); }
  void Save() override {}
  void EndFrame() override {}
  bool durable() const override { return true; }

 private:
  PrefsMap map_;
};

}  // namespace pp
