/*
 * Converts JSON values into the numbers, strings, points and colours that recipes use. Lookups
 * come in two forms: the required ones raise when the key is absent, the others return a fallback.
 * A fallback covers absence only; a value that is present goes through the same type check in both
 * forms, so a mistyped value is reported rather than replaced.
 */
#include "recipe_json.h"

#include <cstdlib>

namespace pp::artgen {

// The result refers into the given object, so it must not outlive it.
const Json& Required(const Json& j, const char* key) {
  if (!j.is_object()) throw RecipeError(std::string("expected an object holding \"") + key + "\"");
  auto it = j.find(key);
  if (it == j.end()) throw RecipeError(std::string("missing \"") + key + "\"");
  return *it;
}

static float AsNumber(const Json& v, const char* key) {
  if (!v.is_number()) throw RecipeError(std::string("\"") + key + "\" must be a number");
  return v.get<float>();
}

// On a value that isn't an object, find reports no match, so the fallback is returned. An explicit
// null counts as present and raises.
float NumberOr(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : AsNumber(*it, key);
}

float RequiredNumber(const Json& j, const char* key) {
  return AsNumber(Required(j, key), key);
}

// A number written as 3.0 is stored as floating point and is rejected.
int IntOr(const Json& j, const char* key, int fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number_integer())
    throw RecipeError(std::string("\"") + key + "\" must be an integer");
  return it->get<int>();
}

static std::string AsString(const Json& v, const char* key) {
  if (!v.is_string()) throw RecipeError(std::string("\"") + key + "\" must be a string");
  return v.get<std::string>();
}

std::string StringOr(const Json& j, const char* key, const std::string& fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : AsString(*it, key);
}

std::string RequiredString(const Json& j, const char* key) {
  return AsString(Required(j, key), key);
}

// The key isn't known here, so the message quotes the offending value instead.
Vec2 ToVec2(const Json& v) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw RecipeError("expected a pair of numbers, got " + v.dump());
  return {v[0].get<float>(), v[1].get<float>()};
}

Vec2 Vec2Or(const Json& j, const char* key, Vec2 fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : ToVec2(*it);
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static Color HexColor(const std::string& s) {
  // These two lengths leave complete digit pairs after '#', so reading s[i + 1] below stays in
  // range.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
    throw RecipeError("bad colour \"" + s + "\"");
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) throw RecipeError("bad colour \"" + s + "\"");
    // Two digits make one channel: "80" is 8 * 16 + 0 = 128, or about 0.502. With only three
    // pairs, alpha keeps its initial 1.
    ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

Color ToColor(const Json& v) {
  if (v.is_string()) return HexColor(v.get<std::string>());
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) throw RecipeError("bad colour " + v.dump());
      // Array channels are taken as written, without clamping to 0..1; a missing fourth one leaves
      // alpha at 1.
      ch[i] = v[i].get<float>();
    }
    return {ch[0], ch[1], ch[2], ch[3]};
  }
  throw RecipeError("bad colour " + v.dump());
}

Color ColorOr(const Json& j, const char* key, Color fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : ToColor(*it);
}

Vec2 RangeOr(const Json& j, const char* key, Vec2 fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  // A single number fills both ends, so 0.5 becomes the range (0.5, 0.5) and a random pick from it
  // is constant.
  if (it->is_number()) return {it->get<float>(), it->get<float>()};
  return ToVec2(*it);
}

}  // namespace pp::artgen
