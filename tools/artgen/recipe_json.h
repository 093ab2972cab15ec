#pragma once
// Reading recipe values out of JSON with clear errors. Every malformed value raises RecipeError
// naming the key, so a broken recipe file is reported, never crashes the generator.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/math.h"

namespace pp::artgen {

using Json = nlohmann::json;

class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The member `key` of object `j`; raises when `j` is not an object or lacks the key.
const Json& Required(const Json& j, const char* key);
float NumberOr(const Json& j, const char* key, float fallback);
float RequiredNumber(const Json& j, const char* key);
int IntOr(const Json& j, const char* key, int fallback);
std::string StringOr(const Json& j, const char* key, const std::string& fallback);
std::string RequiredString(const Json& j, const char* key);
Vec2 ToVec2(const Json& v);
Vec2 Vec2Or(const Json& j, const char* key, Vec2 fallback);
// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] floats 0..1; straight alpha.
Color ToColor(const Json& v);
Color ColorOr(const Json& j, const char* key, Color fallback);
// A [min, max] pair or a single number (min == max).
Vec2 RangeOr(const Json& j, const char* key, Vec2 fallback);

}  // namespace pp::artgen
