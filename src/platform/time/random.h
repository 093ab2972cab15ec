#pragma once
// The one seedable random source of the game.
#include <cstdint>

namespace pp {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform integer: a included, b excluded; when a > b the result is b + 1 .. a; a == b gives a.
  static int Range(int a, int b);
  // Uniform float with both ends included.
  static float Range(float a, float b);
  // Uniform in [0, 1], both ends included.
  static float value();

 private:
  static uint64_t Next();
  static uint64_t state_[2];
};

}  // namespace pp
