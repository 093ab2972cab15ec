/*
 * Forwards static calls to one process-wide store pointer, which is null until Install sets it.
 * Reads test that pointer themselves and fall back quietly, while writes fetch it through
 * StoreForWrite, so a dropped write leaves a log line.
 */
#include "platform/store/player_prefs.h"

#include "platform/log/log.h"

namespace pp {
namespace {

// Not owned: the store must outlive its installation, so call Install(nullptr) or install another
// one before destroying it.
IPrefsStore* installed = nullptr;

// The installed store, or nullptr after logging that the write `call` was dropped.
IPrefsStore* StoreForWrite(std::string_view operation, std::string_view key = {}) {
  if (!installed) {
    // Builds the call as it would look in code: "SetInt" with key LevCount gives
    // SetInt("LevCount"), while Save passes no key and gives Save().
    std::string call = std::string(operation)
                           .append("(")
                           .append(key.empty() ? "" : "\"")
                           .append(key)
                           .append(key.empty() ? "" : "\"")
                           .append(")");
    Log("PlayerPrefs: no store installed; " + call + " dropped");
  }
  return installed;
}

}  // namespace

void PlayerPrefs::Install(IPrefsStore* store) {
  installed = store;
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
  return installed ? installed->GetInt(key, def) : def;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (IPrefsStore* store = StoreForWrite("SetInt", key)) store->SetInt(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  return installed ? installed->GetString(key, def) : std::string(def);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (IPrefsStore* store = StoreForWrite("SetString", key)) store->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  // Without a store no key exists, which agrees with KindOf answering None.
  return installed && installed->HasKey(key);
}

PrefKind PlayerPrefs::KindOf(std::string_view key) {
  return installed ? installed->KindOf(key) : PrefKind::None;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  if (IPrefsStore* store = StoreForWrite("DeleteKey", key)) store->DeleteKey(key);
}

void PlayerPrefs::Save() {
  if (IPrefsStore* store = StoreForWrite("Save")) store->Save();
}

}  // namespace pp
