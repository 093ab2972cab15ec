#pragma once
// Where UI elements sit and in which order they draw. A UI element is a rectangle of `size`
// world units (scaled by its object's lossy scale and turned with it) centred on its object.
#include "platform/core/math.h"

namespace pp {

class GameObject;
class Transform;

// kUiOrderBase plus the sorting order of the nearest Canvas on `o` or above it (0 without one).
int UiDrawOrder(const GameObject& o);

// True when `world` lies inside the `size` rectangle centred on `t`. An empty side holds nothing.
bool UiRectContains(const Transform& t, Vec2 size, Vec2 world);

}  // namespace pp
