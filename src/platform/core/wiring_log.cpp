/*
 * Logs each missing piece of wiring once per process and counts the lines. Both LogMissing
 * overloads check a set of earlier reports first, and share one counter.
 */
#include "platform/core/wiring_log.h"

#include <set>
#include <string>
#include <tuple>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/log/log.h"

namespace pp {
namespace {

// Slot index, slot generation and missing item; a different generation in the same slot is
// reported anew.
std::set<std::tuple<uint32_t, uint32_t, std::string>>& Seen() {
  static std::set<std::tuple<uint32_t, uint32_t, std::string>> seen;
  return seen;
}

std::set<std::pair<std::string, std::string>>& SeenShared() {
  static std::set<std::pair<std::string, std::string>> seen;
  return seen;
}

size_t logged = 0;

// Walks up to the root, putting each name in front: a Button under Menu gives "/Menu/Button".
std::string PathOf(const GameObject* o) {
  std::string path;
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    path = "/" + t->gameObject()->name + path;
  return path.empty() ? "(no object)" : path;
}

}  // namespace

void LogMissing(const Component& who, std::string_view what) {
  auto key = std::make_tuple(who.slot().index, who.slot().generation, std::string(what));
  // A failed insert means this was already reported, so it is neither logged nor counted again.
  if (!Seen().insert(std::move(key)).second) return;
  ++logged;
  Log("wiring: " + PathOf(who.gameObject()) + " " + who.type().name + ": missing " +
      std::string(what));
}

void LogMissing(std::string_view where, std::string_view what) {
  if (!SeenShared().emplace(std::string(where), std::string(what)).second) return;
  ++logged;
  Log("wiring: " + std::string(where) + ": missing " + std::string(what));
}

size_t MissingWiringCount() {
  return logged;
}

}  // namespace pp
