#pragma once
// Broken scene wiring is loud: a behaviour that does not find what the scene should give it (a
// reference, a child at a position, a component) logs one line naming the object, the component
// and what is missing. Each (component, what) pair is logged once, not every frame.
#include <cstddef>
#include <string_view>

namespace pp {

class Component;

void LogMissing(const Component& who, std::string_view what);

// Lines logged by LogMissing in this process; tests that load shipped content expect none.
size_t MissingWiringCount();

}  // namespace pp
