// The program's own sinf, cosf, sincosf and tanf: the same bits on every build, so they must be
// the ones linked (not the C library's, whose roundings differ between builds) and must be the
// correctly rounded values wherever the double-precision reference decides them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

extern "C" void sincosf(float x, float* s, float* c);

namespace pp {
namespace {

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The float nearest the exact value, from the correctly rounded double (a double rounding that
// lands elsewhere is rarer than one in 10^8).
float Reference(double (*f)(double), float x) {
  return static_cast<float>(f(static_cast<double>(x)));
}

// 200001 angles evenly over [-16, 16], and the floats next to the multiples of pi/2 there.
TEST(PortableTrig, SweepsGiveTheCorrectlyRoundedValue) {
  int checked = 0, wrong = 0;
  const auto check = [&](float x) {
    const volatile float v = x;  // keeps the compiler from folding the calls
    wrong += Bits(sinf(v)) != Bits(Reference(std::sin, v));
    wrong += Bits(cosf(v)) != Bits(Reference(std::cos, v));
    ++checked;
  };
  constexpr int kSteps = 200000;
  for (int i = 0; i <= kSteps; ++i) check(-16.0f + 32.0f * static_cast<float>(i) / kSteps);
  for (int k = -10; k <= 10; ++k) {
    float x = static_cast<float>(k * M_PI / 2);
    for (int i = 0; i < 32; ++i) x = std::nextafter(x, -20.0f);
    for (int i = 0; i < 64; ++i, x = std::nextafter(x, 20.0f)) check(x);
  }
  EXPECT_EQ(wrong, 0) << "of " << checked << " angles";
}

TEST(PortableTrig, EdgesOfTheDomain) {
  struct Case {
    float x;
    float sin, cos;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c : {Case{0.0f, 0.0f, 1.0f}, Case{1e-30f, 1e-30f, 1.0f},
                        Case{1.0f, Reference(std::sin, 1.0f), Reference(std::cos, 1.0f)},
                        Case{1e5f, Reference(std::sin, 1e5f), Reference(std::cos, 1e5f)}}) {
    const volatile float v = c.x;
    EXPECT_EQ(Bits(sinf(v)), Bits(c.sin)) << c.x;
    EXPECT_EQ(Bits(cosf(v)), Bits(c.cos)) << c.x;
  }
  const volatile float minusZero = -0.0f;
  EXPECT_TRUE(std::signbit(sinf(minusZero))) << "sin keeps the sign of zero";
  for (float x : {nan, inf, -inf}) {
    const volatile float v = x;
    EXPECT_TRUE(std::isnan(sinf(v)) && std::isnan(cosf(v)) && std::isnan(tanf(v))) << x;
  }
  // Far out the reduction is no longer exact, but the values stay sines and cosines.
  const volatile float far = 3e7f;
  EXPECT_NEAR(sinf(far) * sinf(far) + cosf(far) * cosf(far), 1.0f, 1e-6f);
}

TEST(PortableTrig, SinCosAndTanAgreeWithSinAndCos) {
  for (float x : {-7.5f, -1.0f, 0.3f, 0.785398f, 2.0f, 3.14159f, 100.25f}) {
    const volatile float v = x;
    float s = 0, c = 0;
    sincosf(v, &s, &c);
    EXPECT_EQ(Bits(s), Bits(sinf(v))) << x;
    EXPECT_EQ(Bits(c), Bits(cosf(v))) << x;
    EXPECT_EQ(Bits(tanf(v)), Bits(Reference(std::tan, v))) << x;
  }
}

}  // namespace
}  // namespace pp
