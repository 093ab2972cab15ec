#pragma once
// Broken scene wiring is loud: a behaviour that does not find what the scene should give it (a
// reference, a child at a position, a component) logs one line naming the object, the component
// and what is missing. Each (component, what) pair is logged once, not every frame.
#include <cstddef>
#include <string_view>

namespace pp {

class Component;

void LogMissing(const Component& who, std::string_view what);
// The same for code that runs on no component (shared operations): `where` names it.
void LogMissing(std::string_view where, std::string_view what);

// `found`, or nullptr after logging (once) that `who` misses `what`.
template <class T>
T* Required(const Component& who, T* found, std::string_view what) {
  if (!found) LogMissing(who, what);
  return found;
}

// The component `C` on `holder` (a reference or pointer to an object), or nullptr after logging
// (once) that `who` misses `what`.
template <class C, class Holder>
C* RequiredOn(const Component& who, const Holder& holder, std::string_view what) {
  return Required(who, holder ? holder->template GetComponent<C>() : nullptr, what);
}

// Lines logged by LogMissing in this process; tests that load shipped content expect none.
size_t MissingWiringCount();

}  // namespace pp
