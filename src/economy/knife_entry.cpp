/*
 * Resolves a shop entry's number and related objects by their position in the hierarchy, and reads
 * ownership from the saved keys. The lookups climb with Up where needed, step down with ChildOf
 * and, where a component is wanted, finish with On; a null is passed along, so a broken layout
 * ends in nullptr. Nothing is cached, so reordering children in the scene changes what these
 * lookups return.
 */
#include "economy/knife_entry.h"

#include <charconv>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"

namespace pp::knife_entry {
namespace {

// Zero levels gives the object itself; climbing past the root gives nullptr.
GameObject* Up(const GameObject& from, int levels) {
  const Transform* t = &from.transform();
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t ? t->gameObject() : nullptr;
}

GameObject* ChildOf(const Component& who, const GameObject* holder, int index, const char* what) {
  if (holder && index < holder->transform().childCount())
    return holder->transform().GetChild(index)->gameObject();
  LogMissing(who, what);
  return nullptr;
}

template <class T>
T* On(const Component& who, GameObject* o, const char* what) {
  T* found = o ? o->GetComponent<T>() : nullptr;
  // A null object was already logged by ChildOf, so only a missing component is reported here.
  if (!found && o) LogMissing(who, what);
  return found;
}

}  // namespace

std::optional<int> Index(const Component& who, const GameObject& entry) {
  int value = 0;
  const std::string& name = entry.name;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The whole name must be one non-negative int: "12" gives 12, while "12a" stops early, "-1" is
  // below zero, and an empty or overflowing name sets the error.
  if (error != std::errc() || end != name.data() + name.size() || value < 0) {
    LogMissing(who, "a knife number as the entry's name (it is '" + name + "')");
    return std::nullopt;
  }
  return value;
}

GameObject* Icon(const Component& who, const GameObject& entry) {
  return ChildOf(who, &entry, 0, "the knife icon at child 0");
}

GameObject* PriceTag(const Component& who, const GameObject& entry) {
  return ChildOf(who, &entry, 1, "the price tag at child 1");
}

GameObject* Grid(const Component& who, const GameObject& entry) {
  GameObject* grid = Up(entry, 1);
  if (!grid) LogMissing(who, "the grid (the entry's parent)");
  return grid;
}

Text* Message(const Component& who, const GameObject& entry) {
  GameObject* o = ChildOf(who, Up(entry, 3), 2, "the shop message at child 2 of the panel");
  return On<Text>(who, o, "a Text on the shop message");
}

GameObject* DeductionEffect(const Component& who, const GameObject& entry) {
  return ChildOf(who, Up(entry, 3), 3, "the coin-deduction effect at child 3 of the panel");
}

Image* Preview(const Component& who, const GameObject& entry) {
  GameObject* o = ChildOf(who, Up(entry, 4), 2, "the knife preview at child 2 of the shop");
  return On<Image>(who, o, "an Image on the knife preview");
}

// An absent key reads as 0 and so means not owned.
bool Owned(int knife) {
  return PlayerPrefs::GetInt(SavedKeys::KnifeOwned(knife), 0) == 1;
}

}  // namespace pp::knife_entry
