#pragma once
// Class-wide access to the saved-key store the app installed, as game code calls it:
// PlayerPrefs::GetInt("LevCount", 0). Without an installed store reads give their defaults and
// writes are dropped, each with a log line.
#include <string>
#include <string_view>

#include "platform/store/prefs_store.h"

namespace pp {

class PlayerPrefs {
 public:
  // The store is not owned; nullptr uninstalls it.
  static void Install(IPrefsStore* store);

  static int GetInt(std::string_view key, int def);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view def);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static PrefKind KindOf(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void Save();
};

}  // namespace pp
