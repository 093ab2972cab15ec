/*
 * Keeps what an animator sends out so that a test can compare it, and supplies a controller to
 * drive one. The sink appends each curve write and each fired event to its own vector in call
 * order, so order is exact within a vector but not recorded between the two. The controller is
 * parsed anew on each call, so a test may edit its copy without touching another's.
 */
#pragma once
// A recording animation sink and the small controller the animator tests play.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_sink.h"

namespace pp::test {

struct RecordingSink : IAnimationSink {
  struct Property {
    std::string path, property;
    float value;
    size_t track;
  };
  std::vector<Property> properties;
  std::vector<std::string> events;  // "Function" or "Function(arg)"

  void SetProperty(size_t track, const CurveBinding& b, float value) override {
    properties.push_back({b.path, b.property, value, track});
  }
  void FireEvent(const AnimationEvent& e) override {
    // A null arg leaves the bare function name; otherwise the arg is written as JSON text, so 7
    // gives "Mid(7)" and a string would keep its quotes.
    events.push_back(e.arg.is_null() ? e.functionName : e.functionName + "(" + e.arg.dump() + ")");
  }
  // Empties the list as it returns it, so each call yields just the events since the last one. The
  // recorded properties stay.
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
};

// Idle (looping, 1 s) ↔ Hit (0.5 s, once) on the trigger "FruitHit"; Play while the int
// "Playable" is 1; a few states reached from any state to cover every condition mode.
inline nlohmann::json TestControllerJson() {
  // Open starts true and Speed at 0.5, so Idle does not leave for Closed or Fast at once. Fast
  // needs both of its conditions, and Closed holds until Open is true and Speed is negative. The
  // last two numbers of a four-number key equal the slope between the keys: (3 - 1) / 1 = 2 in
  // Idle, 2 / 0.5 = 4 in Hit.
  return nlohmann::json::parse(R"({
    "name": "Test",
    "parameters": [
      {"name": "Playable", "type": "int"},
      {"name": "FruitHit", "type": "trigger"},
      {"name": "Open", "type": "bool", "default": true},
      {"name": "Speed", "type": "float", "default": 0.5}
    ],
    "clips": [
      {"name": "Idle", "loop": true, "length": 1,
       "curves": [{"property": "localScale.x", "keys": [[0, 1, 2, 2], [1, 3, 2, 2]]},
                  {"path": "Fill/Glow", "property": "color.a", "keys": [[0, 0.5]]}],
       "events": [{"time": 0.5, "function": "Mid", "arg": 7}, {"time": 0, "function": "Begin"}]},
      {"name": "Hit", "length": 0.5,
       "curves": [{"property": "localPosition.y", "keys": [[0, 0, 4, 4], [0.5, 2, 4, 4]]}],
       "events": [{"time": 0, "function": "HitStart"}, {"time": 0.5, "function": "HitEnd"}]}
    ],
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Idle"},
      {"name": "Hit", "clip": "Hit"},
      {"name": "Play"},
      {"name": "Fast", "speed": 2, "clip": "Hit"},
      {"name": "Closed"},
      {"name": "High"}
    ],
    "transitions": [
      {"from": "Idle", "to": "Hit", "conditions": [{"param": "FruitHit"}]},
      {"from": "Hit", "to": "Idle", "exitTime": 1},
      {"from": "AnyState", "to": "Play", "canTransitionToSelf": false,
       "conditions": [{"param": "Playable", "mode": "equals", "threshold": 1}]},
      {"from": "Play", "to": "Idle",
       "conditions": [{"param": "Playable", "mode": "notEqual", "threshold": 1}]},
      {"from": "Idle", "to": "Fast",
       "conditions": [{"param": "Playable", "mode": "greater", "threshold": 4},
                      {"param": "Speed", "mode": "greater", "threshold": 1.5}]},
      {"from": "Idle", "to": "High",
       "conditions": [{"param": "Playable", "mode": "less", "threshold": -2}]},
      {"from": "Idle", "to": "Closed", "conditions": [{"param": "Open", "mode": "ifNot"}]},
      {"from": "Closed", "to": "Idle",
       "conditions": [{"param": "Open"}, {"param": "Speed", "mode": "less", "threshold": 0}]}
    ]
  })");
}

}  // namespace pp::test
