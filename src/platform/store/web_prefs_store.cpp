/*
 * Loads the page's saved keys into an in-memory map and hands changes back as JSON. The setters
 * and DeleteKey update the map at once but record only the key's name; EndFrame then looks up what
 * each recorded key holds and sends them all in one object.
 */
#include "platform/store/web_prefs_store.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

// The page's side, in web_prefs_store.js.
extern "C" {
// The keys read at start-up as a JSON object (numbers are ints, strings texts), malloc'ed.
char* pp_prefs_loaded();
// Writes a JSON object of changes (null deletes the key) in one transaction.
void pp_prefs_write(const char* changes);
int pp_prefs_durable();
}

namespace pp {

std::unique_ptr<WebPrefsStore> WebPrefsStore::Open() {
  auto store = std::make_unique<WebPrefsStore>();
  char* text = pp_prefs_loaded();
  // With exceptions off, malformed text yields a discarded value, which fails the object check
  // below just as an array would.
  const nlohmann::json loaded = nlohmann::json::parse(text ? text : "{}", nullptr, false);
  std::free(text);
  if (!loaded.is_object()) {
    Log("prefs: the page's saved keys are not a JSON object; starting without them");
    return store;
  }
  for (const auto& [key, value] : loaded.items()) {
    if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
        value.get<int64_t>() <= INT32_MAX)
      store->map_.Set(key, value.get<int>());
    else if (value.is_string())
      store->map_.Set(key, value.get<std::string>());
    else
      Log("prefs: saved key '" + key + "' holds neither an int nor a text and is left out");
  }
  return store;
}

void WebPrefsStore::SetInt(std::string_view key, int value) {
  map_.Set(key, value);
  changed_.emplace(key);
}

void WebPrefsStore::SetString(std::string_view key, std::string_view value) {
  map_.Set(key, std::string(value));
  changed_.emplace(key);
}

void WebPrefsStore::DeleteKey(std::string_view key) {
  if (map_.Erase(key)) changed_.emplace(key);
}

void WebPrefsStore::EndFrame() {
  if (changed_.empty()) return;
  nlohmann::json changes = nlohmann::json::object();
  for (const std::string& key : changed_) {
    // The map holds only the final state: a key set to 1 and then 2 goes out once as 2, and one
    // set and then deleted goes out as null.
    switch (map_.KindOf(key)) {
      case PrefKind::Int:
        changes[key] = map_.GetInt(key, 0);
        break;
      case PrefKind::Text:
        changes[key] = map_.GetString(key, "");
        break;
      case PrefKind::None:
        changes[key] = nullptr;
        break;
    }
  }
  changed_.clear();
  // Bytes that are not valid UTF-8 are replaced, because dump would otherwise throw on them.
  pp_prefs_write(changes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

bool WebPrefsStore::durable() const {
  return pp_prefs_durable() != 0;
}

}  // namespace pp
