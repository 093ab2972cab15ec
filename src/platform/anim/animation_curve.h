#pragma once
// A keyed curve: cubic Hermite segments between keys sorted by time. Keys never change once
// made, so copies share them: copying a curve (with the component that holds it) allocates
// nothing.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace pp {

// Tangents are slopes (value per second). An infinite tangent makes the segment it touches a
// step: the left key's value holds until the next key.
struct Keyframe {
  float time, value, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; keys with equal times keep their given order.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Between keys a and b (b.time - a.time = d, s = (t - a.time) / d):
  //   h00(s)·a.value + h10(s)·a.outTangent·d + h01(s)·b.value + h11(s)·b.inTangent·d.
  // Before the first key the first value, after the last key the last value; a single key is
  // constant and an empty curve is 0.
  float Evaluate(float t) const;

  // 0 for an empty curve.
  float FirstKeyTime() const;
  float LastKeyTime() const;
  const std::vector<Keyframe>& keys() const;

  // Accepts `[[t, v], [t, v, in, out], {"t":..,"v":..,"in":..,"out":..}, ...]`; a tangent may be
  // the text "inf" or "-inf" for a step. Logs the reason and returns nothing on malformed input.
  static std::optional<AnimationCurve> FromJson(const nlohmann::json& j);
  // The same reader for use inside larger formats: throws anim_json::ContentError.
  static AnimationCurve ParseJson(const nlohmann::json& j);

 private:
  std::shared_ptr<const std::vector<Keyframe>> keys_;  // null for no keys
};

}  // namespace pp
