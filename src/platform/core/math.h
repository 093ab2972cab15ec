/*
 * Plain value types whose arithmetic returns new values and leaves the operands alone. Equality is
 * exact, member by member; Vec3 also has a comparison with a tolerance.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles.
#include <cmath>
#include <cstdint>

namespace pp {

// Multiply degrees by this to get radians: 90 becomes about 1.5708.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  // Leaving out z places the vector in the z = 0 plane.
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr Vec2 xy() const { return {x, y}; }
  // Treats vectors closer than 1e-5 as equal, as game code expects of vector comparison.
  bool ApproxEquals(Vec3 o) const { return (*this - o).Length() < 1e-5f; }
};

// Linear RGBA, each channel 0..1.
struct Color {
  // The default is opaque white, whereas a default Color32 is fully transparent black.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// 8-bit RGBA pixel.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const RectI&) const = default;
};

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const {
    // All four edges count as inside: a rectangle at (0, 0) of size 10 by 10 contains (10, 10). A
    // negative width or height contains nothing.
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  constexpr bool Overlaps(const RectF& o) const {
    // Touching edges count as overlap: x 0 to 10 meets x 10 to 15 because 10 <= 10.
    return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
  }
};

}  // namespace pp
