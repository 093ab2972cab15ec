/*
 * Builds keyed curves from JSON and samples them. Both readers end in the constructor, which sorts
 * the keys and freezes them in a shared vector; Evaluate depends on that order for its end clamps
 * and its binary search. A curve without keys is held as a null pointer, which the accessors test
 * before they touch a key.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/json_read.h"
#include "platform/log/log.h"

namespace pp {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  // Leaving keys_ null here means a non-null keys_ holds at least one key, so front() and back()
  // are valid wherever the pointer is set.
  if (keys.empty()) return;
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_ = std::make_shared<const std::vector<Keyframe>>(std::move(keys));
}

const std::vector<Keyframe>& AnimationCurve::keys() const {
  static const std::vector<Keyframe> none;
  return keys_ ? *keys_ : none;
}

float AnimationCurve::Evaluate(float t) const {
  if (!keys_) return 0;
  const std::vector<Keyframe>& keys = *keys_;
  // NaN fails every comparison, so without its own test it would slip past both clamps and the
  // search would return end().
  if (std::isnan(t) || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // keys[i].time <= t < keys[i + 1].time, so the segment has a positive length.
  auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const Keyframe& k) { return time < k.time; });
  // The right key is the first one later than t. With keys at 0, 1, 1 and 2, t = 1 uses the second
  // key at 1 as the left one, which makes a jump at that moment.
  const Keyframe& b = *right;
  const Keyframe& a = *(right - 1);
  // Must come before the blend, where an infinite slope would spoil the sum.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float d = b.time - a.time;
  const float s = (t - a.time) / d;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Slopes are per second while s runs from 0 to 1, hence the factor d. Keys (0, 0) and (2, 10)
  // with flat tangents at t = 0.5 give s = 0.25, h01 = 0.15625 and a result of 1.5625.
  return h00 * a.value + h10 * a.outTangent * d + h01 * b.value + h11 * b.inTangent * d;
}

float AnimationCurve::FirstKeyTime() const {
  return keys_ ? keys_->front().time : 0;
}

float AnimationCurve::LastKeyTime() const {
  return keys_ ? keys_->back().time : 0;
}

namespace {

Keyframe ParseKey(const nlohmann::json& k) {
  using namespace anim_json;
  if (k.is_array()) {
    if (k.size() != 2 && k.size() != 4) {
      throw ContentError("a key array must be [t, v] or [t, v, in, out]");
    }
    Keyframe key{Number(k[0], "t"), Number(k[1], "v")};
    if (k.size() == 4) {
      key.inTangent = NumberOrInfinity(k[2], "in");
      key.outTangent = NumberOrInfinity(k[3], "out");
    }
    return key;
  }
  // Tangents left out are 0 in both forms, so the curve is flat at that key.
  Keyframe key{Number(Member(k, "t"), "t"), Number(Member(k, "v"), "v")};
  key.inTangent = Optional(k, "in", 0.0f, NumberOrInfinity);
  key.outTangent = Optional(k, "out", 0.0f, NumberOrInfinity);
  return key;
}

}  // namespace

AnimationCurve AnimationCurve::ParseJson(const nlohmann::json& j) {
  if (!j.is_array()) throw anim_json::ContentError("a curve must be an array of keys");
  std::vector<Keyframe> keys;
  keys.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      keys.push_back(ParseKey(j[i]));
    } catch (const anim_json::ContentError& e) {
      // The index counts keys in file order, before the constructor sorts them.
      throw anim_json::ContentError("key " + std::to_string(i) + ": " + e.what());
    }
  }
  return AnimationCurve(std::move(keys));
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& j) {
  try {
    return ParseJson(j);
  } catch (const anim_json::ContentError& e) {
    Log(std::string("animation curve rejected: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace pp
