#pragma once
// A second-order filter (the usual audio-cookbook low-pass, high-pass and band-pass) whose cutoff
// may move while it runs.
#include <string>

namespace pp::artgen {

class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };
  static Type ParseType(const std::string& name);  // raises RecipeError on an unknown name

  Biquad(Type type, float q, float sampleRate) : type_(type), q_(q), rate_(sampleRate) {}
  void SetCutoff(float hz);
  float Process(float x);

 private:
  Type type_;
  float q_, rate_;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace pp::artgen
