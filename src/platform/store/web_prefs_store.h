#pragma once
// Saved keys in the browser: held in memory and written to the page's IndexedDB at the end of
// every frame that changed them. A storage that refuses a write (full, blocked, private mode)
// keeps the changes for the next attempt, and the store reports itself not durable meanwhile.
#include <memory>
#include <set>
#include <string>

#include "platform/store/prefs_map.h"
#include "platform/store/prefs_store.h"

namespace pp {

class WebPrefsStore final : public IPrefsStore {
 public:
  // The keys the page read before the game started (web_prefs_store.js); a page that could not
  // open its storage gives an empty store that is not durable.
  static std::unique_ptr<WebPrefsStore> Open();

  int GetInt(std::string_view key, int def) const override { return map_.GetInt(key, def); }
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view def) const override {
    return map_.GetString(key, def);
  }
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override { return KindOf(key) != PrefKind::None; }
  PrefKind KindOf(std::string_view key) const override { return map_.KindOf(key); }
  void DeleteKey(std::string_view key) override;
  void Save() override { EndFrame(); }
  void EndFrame() override;
  bool durable() const override;

 private:
  PrefsMap map_;
  std::set<std::string, std::less<>> changed_;
};

}  // namespace pp
