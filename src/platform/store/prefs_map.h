#pragma once
// In-memory contents of a saved-key store, with the int-or-text rule of every store.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/prefs_store.h"

namespace pp {

using PrefValue = std::variant<int, std::string>;

class PrefsMap {
 public:
  int GetInt(std::string_view key, int def) const;
  std::string GetString(std::string_view key, std::string_view def) const;
  PrefKind KindOf(std::string_view key) const;
  void Set(std::string_view key, PrefValue value);
  // Returns whether the key was present.
  bool Erase(std::string_view key);

  const std::map<std::string, PrefValue, std::less<>>& entries() const { return entries_; }

 private:
  std::map<std::string, PrefValue, std::less<>> entries_;
};

}  // namespace pp
