#pragma once
// Where a knife shop entry finds its parts. An entry is named by its knife number ("0", "1",
// ...); child 0 is the knife icon (an Image, maybe with a RotateWeapon, and the not-enough
// sound), child 1 the price tag (a Text); its parent is the grid (the buy sound); the grid's
// grandparent holds the shop message (child 2) and the coin-deduction effect (child 3); one
// level up, child 2 is the knife preview. A part that is missing is logged once against
// `who`, and nullptr returned.
#include <optional>

namespace pp {

class Component;
class GameObject;
class Image;
class Text;

namespace knife_entry {

// The knife number the entry's name holds, or nothing (logged) when it is not a number.
std::optional<int> Index(const Component& who, const GameObject& entry);
GameObject* Icon(const Component& who, const GameObject& entry);
GameObject* PriceTag(const Component& who, const GameObject& entry);
GameObject* Grid(const Component& who, const GameObject& entry);
Text* Message(const Component& who, const GameObject& entry);
GameObject* DeductionEffect(const Component& who, const GameObject& entry);
Image* Preview(const Component& who, const GameObject& entry);

// Whether the saved keys say the knife is owned ("KnifeSel" + number holds exactly 1).
bool Owned(int knife);

}  // namespace knife_entry
}  // namespace pp
