/*
 * Turns a JSON object reference into a weak handle, accepting a game object where a component is
 * wanted.
 */
#pragma once
// Reading reference fields needs GameObject::GetComponent, so it lives after both are known.
#include "platform/core/game_object.h"

namespace pp {

template <class T>
requires std::derived_from<T, Object>
void FieldTraits<Ref<T>>::FromJson(const Json& j, Ref<T>& r, const LoadContext& ctx) {
  Object* o = ResolveObjectJson(j, ctx);
  if (!o) {
    r = nullptr;
    return;
  }
  // For these two types a failed cast leaves the handle empty; component types throw instead.
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    r = dynamic_cast<T*>(o);
  } else {
    T* found = dynamic_cast<T*>(o);
    // A reference to a game object stands for its first component of type T, in the order they
    // were added.
    if (!found)
      if (auto* go = dynamic_cast<GameObject*>(o)) found = go->template GetComponent<T>();
    if (!found)
      throw FieldError("the object " + DumpedJson(j) + " has no component of the field's type");
    r = found;
  }
}

}  // namespace pp
