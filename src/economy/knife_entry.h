#pragma once
// Where a knife shop entry finds its parts: its own through its ShopEntry (icon, price tag), the
// shop's through the KnifeGrid of its parent, the grid. An entry is named by its knife number
// ("0", "1", ...). A part that is missing is logged once against `who`, and nullptr returned.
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
// The grid (the entry's parent), which carries the buy sound.
GameObject* Grid(const Component& who, const GameObject& entry);
Text* Message(const Component& who, const GameObject& entry);
GameObject* DeductionEffect(const Component& who, const GameObject& entry);
Text* DeductionLabel(const Component& who, const GameObject& entry);
Image* Preview(const Component& who, const GameObject& entry);

// Whether the saved keys say the knife is owned ("KnifeSel" + number holds exactly 1).
bool Owned(int knife);

}  // namespace knife_entry
}  // namespace pp
