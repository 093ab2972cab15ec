#pragma once
// An animation clip: curves bound to properties of objects under the animated object, and
// events that call an operation by name at a moment of the clip.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animation_curve.h"

namespace pp {

// `path` names an object relative to the animated one ("" for itself, "Fill/Glow" for a
// grandchild); `property` is a name the applying side understands, such as "localPosition.x",
// "color.a" or "active". This module only carries the names.
struct CurveBinding {
  std::string path;
  std::string property;
  AnimationCurve curve;
};

// `arg` is null when the event passes no argument; `args` is the argument list of the call it
// makes, [] or [arg], built once when the clip is read.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  nlohmann::json arg;
  nlohmann::json args = nlohmann::json::array();
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds, never negative
  bool loop = false;
  std::vector<CurveBinding> curves;
  std::vector<AnimationEvent> events;  // sorted by time

  // Reads the clip object documented in docs/anim-format.md. Logs the reason and returns
  // nothing on malformed input.
  static std::optional<AnimationClip> FromJson(const nlohmann::json& j);
  // The same reader for use inside larger formats: throws anim_json::ContentError.
  static AnimationClip ParseJson(const nlohmann::json& j);
};

}  // namespace pp
