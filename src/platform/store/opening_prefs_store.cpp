/*
 * Forwards every saved-key call to a store that is made on another thread. Each method goes
 * through Opened, so whichever call comes first waits for the opening, reads included.
 */
#include "platform/store/opening_prefs_store.h"

#include <utility>

#include "platform/log/log.h"
#include "platform/store/memory_prefs_store.h"

namespace pp {

OpeningPrefsStore::OpeningPrefsStore(Opener open) : store_(std::move(open)) {}

IPrefsStore& OpeningPrefsStore::Opened() const {
  // The lambda makes the substitute for when no store was opened, so callers have a store to use
  // either way. Opened is const yet hands out a writable store because store_ is mutable.
  return store_.Get([] {
    Log("Saved keys: no store could be opened; this run's progress is kept in memory only");
    return std::make_unique<MemoryPrefsStore>();
  });
}

int OpeningPrefsStore::GetInt(std::string_view key, int def) const {
  return Opened().GetInt(key, def);
}

void OpeningPrefsStore::SetInt(std::string_view key, int value) {
  Opened().SetInt(key, value);
}

std::string OpeningPrefsStore::GetString(std::string_view key, std::string_view def) const {
  return Opened().GetString(key, def);
}

void OpeningPrefsStore::SetString(std::string_view key, std::string_view value) {
  Opened().SetString(key, value);
}

bool OpeningPrefsStore::HasKey(std::string_view key) const {
  return Opened().HasKey(key);
}

PrefKind OpeningPrefsStore::KindOf(std::string_view key) const {
  return Opened().KindOf(key);
}

void OpeningPrefsStore::DeleteKey(std::string_view key) {
  Opened().DeleteKey(key);
}

void OpeningPrefsStore::Save() {
  Opened().Save();
}

void OpeningPrefsStore::EndFrame() {
  Opened().EndFrame();
}

bool OpeningPrefsStore::durable() const {
  return Opened().durable();
}

}  // namespace pp
