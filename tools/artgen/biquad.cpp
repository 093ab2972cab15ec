/*
 * Filters samples one at a time with coefficients derived from the cutoff. Until SetCutoff is
 * first called, Process returns its input unchanged.
 */
#include "biquad.h"

#include <algorithm>
#include <cmath>

#include "recipe_json.h"

namespace pp::artgen {

Biquad::Type Biquad::ParseType(const std::string& name) {
  if (name == "lowpass") return Type::LowPass;
  if (name == "highpass") return Type::HighPass;
  if (name == "bandpass") return Type::BandPass;
  throw RecipeError("unknown filter type \"" + name + "\"");
}

void Biquad::SetCutoff(float hz) {
  // Staying below half the sample rate keeps the filter stable; at 44100 the ceiling is 19845 Hz.
  float f = std::clamp(hz, 10.0f, rate_ * 0.45f);
  float w = 2.0f * 3.14159265f * f / rate_, cw = std::cos(w), alpha = std::sin(w) / (2 * q_);
  float a0 = 1 + alpha;
  switch (type_) {
    case Type::LowPass:
      b0_ = (1 - cw) / 2, b1_ = 1 - cw, b2_ = (1 - cw) / 2;
      break;
    case Type::HighPass:
      b0_ = (1 + cw) / 2, b1_ = -(1 + cw), b2_ = (1 + cw) / 2;
      break;
    case Type::BandPass:
      b0_ = alpha, b1_ = 0, b2_ = -alpha;
      break;
  }
  b0_ /= a0, b1_ /= a0, b2_ /= a0;
  a1_ = -2 * cw / a0;
  a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
  float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older sample is moved first, or both slots would hold x.
  x2_ = x1_, x1_ = x;
  y2_ = y1_, y1_ = y;
  return y;
}

}  // namespace pp::artgen
