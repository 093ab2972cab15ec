#include "platform/time/random.h"

namespace pp {

uint64_t Random::state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

// xorshift128+: fast, good enough for game draws, and fully reproducible from the seed.
uint64_t Random::Next() {
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state_[1] + s0;
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  int64_t lo = a < b ? a : static_cast<int64_t>(b) + 1;
  int64_t span = a < b ? static_cast<int64_t>(b) - a : static_cast<int64_t>(a) - b;
  // Multiply-shift keeps the draw unbiased enough for spans far below 2^32.
  uint64_t r = (Next() >> 32) * static_cast<uint64_t>(span);
  return static_cast<int>(lo + static_cast<int64_t>(r >> 32));
}

float Random::value() {
  constexpr uint32_t kMax = (1u << 24) - 1;
  return static_cast<float>(static_cast<uint32_t>(Next() >> 40) & kMax) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) {
  return a + (b - a) * value();
}

}  // namespace pp
