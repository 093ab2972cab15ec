/*
 * Keeps each key's value as a variant, so the alternative it holds is also the key's kind. The
 * getters return a value only when the kind matches, and Set may change the kind.
 */
#include "platform/store/prefs_map.h"

namespace pp {

int PrefsMap::GetInt(std::string_view key, int def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  // get_if gives null for the other kind, so a key holding the text "7" yields def here, not 7.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : def;
}

std::string PrefsMap::GetString(std::string_view key, std::string_view def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(def);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(def);
}

PrefKind PrefsMap::KindOf(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return PrefKind::None;
  return std::holds_alternative<int>(it->second) ? PrefKind::Int : PrefKind::Text;
}

void PrefsMap::Set(std::string_view key, PrefValue value) {
  // The map's transparent comparator finds a string_view directly; a std::string key is built only
  // when inserting.
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

bool PrefsMap::Erase(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

}  // namespace pp
