#pragma once
// Convex hull of a point list, for polygon colliders: the physics library accepts only convex
// polygons without near-duplicate or collinear corners, and aborts on anything else.
#include <vector>

#include "platform/core/math.h"

namespace pp {

// Counter-clockwise corners of the hull, without collinear corners; points closer than
// `weldDistance` to an earlier point are dropped first. Fewer than 3 corners when degenerate.
std::vector<Vec2> ConvexHull(const std::vector<Vec2>& points, float weldDistance);

// Smallest distance between two parallel lines that enclose the convex polygon `hull`: how thin
// the polygon is at its thinnest. 0 for fewer than 3 corners.
float MinimumWidth(const std::vector<Vec2>& hull);

}  // namespace pp
