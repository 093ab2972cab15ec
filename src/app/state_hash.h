#pragma once
// A digest of the game's state, the same number on every build that plays the same: every
// object in creation order (name, activation, local placement) but the templates, the game's
// saved keys, and every field of the shared state `Modules` as its declaration shows it. The
// driver's `hash` prints it.
#include <cstdint>

namespace pp {

class World;

uint64_t HashState(const World& world);

}  // namespace pp
