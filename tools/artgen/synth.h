#pragma once
// Renders one sound recipe to samples: voices (oscillators or noise with a pitch sweep, an
// envelope, an optional moving filter and vibrato) are mixed, an optional echo is added, and the
// result is scaled to the requested peak so it never clips.
#include <vector>

#include "recipe_json.h"

namespace pp::artgen {

constexpr int kSampleRate = 22050;

class Synth {
 public:
  // `sound`: {"length": seconds, "peak": 0..0.95, "voices": [...], "echo": {...}}.
  static std::vector<float> Render(const Json& sound);

 private:
  static void AddVoice(std::vector<float>& out, const Json& voice, float soundLength);
};

}  // namespace pp::artgen
