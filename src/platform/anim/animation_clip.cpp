/*
 * Turns a clip's JSON object into an AnimationClip. ParseJson does the reading and throws
 * ContentError on the first fault; FromJson wraps it for callers that want a log line and an empty
 * optional instead. One helper reads each curve binding and another each event, and the clip's
 * length is settled only after both lists are in place.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

#include "platform/anim/json_read.h"
#include "platform/log/log.h"

namespace pp {

namespace {

using anim_json::ContentError;
using anim_json::ParseList;

CurveBinding ParseBinding(const nlohmann::json& j) {
  using namespace anim_json;
  return {Optional(j, "path", std::string(), Text), Text(Member(j, "property"), "property"),
          AnimationCurve::ParseJson(Member(j, "keys"))};
}

AnimationEvent ParseEvent(const nlohmann::json& j) {
  using namespace anim_json;
  AnimationEvent e;
  e.time = Number(Member(j, "time"), "time");
  e.functionName = Text(Member(j, "function"), "function");
  if (e.time < 0) throw ContentError("'time' must not be negative");
  if (e.functionName.empty()) throw ContentError("'function' must not be empty");
  auto arg = j.find("arg");
  if (arg != j.end()) e.arg = *arg;
  // With "arg": 5 the call's list becomes [5]. A missing argument and an explicit null both leave
  // it as [].
  if (!e.arg.is_null()) e.args.push_back(e.arg);
  return e;
}

// The moment of the clip's last key or event: the length of a clip that states none.
float LastMoment(const AnimationClip& clip) {
  float last = 0;
  for (const auto& b : clip.curves) last = std::max(last, b.curve.LastKeyTime());
  for (const auto& e : clip.events) last = std::max(last, e.time);
  return last;
}

}  // namespace

AnimationClip AnimationClip::ParseJson(const nlohmann::json& j) {
  using namespace anim_json;
  AnimationClip clip;
  // Read before the try block because the handler below puts the name into every later message.
  clip.name = Text(Member(j, "name"), "name");
  try {
    clip.loop = Optional(j, "loop", false, Flag);
    clip.curves = ParseList<CurveBinding>(j, "curves", ParseBinding);
    clip.events = ParseList<AnimationEvent>(j, "events", ParseEvent);
    // The runtime stops scanning at the first event past its range, so the order by time must
    // hold. A stable sort keeps events of the same moment in file order.
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Keys ending at 0.5 and an event at 0.8 give a default length of 0.8, so both lists must be
    // filled by now.
    clip.length = Optional(j, "length", LastMoment(clip), Number);
    if (clip.length < 0) throw ContentError("'length' must not be negative");
  } catch (const ContentError& e) {
    throw ContentError("clip '" + clip.name + "': " + e.what());
  }
  return clip;
}

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j) {
  try {
    return ParseJson(j);
  } catch (const ContentError& e) {
    Log(std::string("animation clip rejected: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace pp
