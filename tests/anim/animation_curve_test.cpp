/*
 * Checks AnimationCurve by sampling small hand-computed curves: cubic segments shaped by the keys'
 * tangents, stepped segments, clamping outside the keys, and the JSON forms accepted or refused.
 * Keys are written as time, value, in tangent, out tangent, with omitted tangents counting as 0.
 * Most cases go through ExpectSamples, which evaluates one curve at several times.
 */
#include "platform/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace pp {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Sample {
  float t, expected;
};

void ExpectSamples(const AnimationCurve& c, std::initializer_list<Sample> samples) {
  // The failing time is added to the message, because all samples share this one line.
  for (const auto& s : samples) EXPECT_NEAR(c.Evaluate(s.t), s.expected, 1e-5f) << "t = " << s.t;
}

TEST(AnimationCurve, TangentsMatchingTheSlopeReproduceALine) {
  // v = 2t + 1 on [0, 2]; both tangents equal the slope.
  AnimationCurve c({{0, 1, 2, 2}, {2, 5, 2, 2}});
  ExpectSamples(c, {{0, 1}, {0.5f, 2}, {1, 3}, {1.5f, 4}, {2, 5}});
}

TEST(AnimationCurve, FlatTangentsGiveSmoothstep) {
  // 3s² − 2s³ scaled onto [1, 3] × [10, 20].
  AnimationCurve c({{1, 10}, {3, 20}});
  // At t = 1.5, s is 0.25, so the weight is 0.1875 - 0.03125 = 0.15625 and the value 10 + 1.5625.
  ExpectSamples(c, {{1.5f, 11.5625f}, {2, 15}, {2.5f, 18.4375f}});
}

TEST(AnimationCurve, TangentsScaleWithSegmentLength) {
  // d = 2, s = 0.5: 0.5·1 + 0.125·(0·2) + 0.5·3 − 0.125·(1·2) = 1.75.
  AnimationCurve c({{0, 1, 0, 0}, {2, 3, 1, 0}});
  EXPECT_NEAR(c.Evaluate(1), 1.75f, 1e-5f);
  // The right key's out tangent and the left key's in tangent play no part in the segment.
  AnimationCurve other({{0, 1, 99, 0}, {2, 3, 1, -99}});
  EXPECT_NEAR(other.Evaluate(1), 1.75f, 1e-5f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValueUntilTheNextKey) {
  AnimationCurve out({{0, 1, 0, kInf}, {1, 5}, {2, 0}});
  ExpectSamples(out, {{0.5f, 1}, {0.999f, 1}, {1, 5}, {1.5f, 2.5f}});
  // An infinite tangent on either side of a segment is enough to make it a step, and its sign does
  // not matter.
  AnimationCurve in({{0, 1}, {1, 5, -kInf, 0}});
  ExpectSamples(in, {{0.5f, 1}, {1, 5}});
}

TEST(AnimationCurve, ClampsOutsideTheKeysAndHandlesDegenerateCurves) {
  AnimationCurve c({{2, 7, 3, 3}, {0.5f, -1, 3, 3}});  // given out of order
  EXPECT_FLOAT_EQ(c.FirstKeyTime(), 0.5f);
  EXPECT_FLOAT_EQ(c.LastKeyTime(), 2);
  ExpectSamples(c, {{-10, -1}, {0.5f, -1}, {2, 7}, {100, 7}});
  // A NaN time compares false with every key, so it needs a defined result: the first key's value.
  EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), -1);

  AnimationCurve single({{1, 4, 9, 9}});
  ExpectSamples(single, {{0, 4}, {1, 4}, {5, 4}});
  AnimationCurve empty;
  EXPECT_FLOAT_EQ(empty.Evaluate(1), 0);
  EXPECT_FLOAT_EQ(empty.LastKeyTime(), 0);
}

TEST(AnimationCurve, KeysWithEqualTimesJumpToTheLaterValue) {
  AnimationCurve c({{0, 0}, {1, 1}, {1, 3}, {2, 3}});
  // At the shared time the later key wins, while the segment before it still heads for 1 and
  // passes 0.5 halfway.
  EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(AnimationCurve, ReadsBothJsonKeyForms) {
  auto c = AnimationCurve::FromJson(nlohmann::json::parse(
      R"([[0, 1, 2, 2], {"t": 2, "v": 5, "in": 2}, {"t": 3, "v": 0, "in": "inf", "out": "-inf"}])"));
  ASSERT_TRUE(c);
  ASSERT_EQ(c->keys().size(), 3u);
  EXPECT_FLOAT_EQ(c->keys()[1].outTangent, 0);
  EXPECT_EQ(c->keys()[2].inTangent, kInf);
  EXPECT_EQ(c->keys()[2].outTangent, -kInf);
  EXPECT_NEAR(c->Evaluate(1), 3, 1e-5f);
  EXPECT_FLOAT_EQ(c->Evaluate(2.5f), 5);  // step into the last key
  EXPECT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse("[[0, 1]]")));
}

TEST(AnimationCurve, RejectsMalformedJson) {
  // In order: no array at the top, a key with one number, a key with three, a time that is text, a
  // missing value, an unknown tangent word, and a time beyond the range of float.
  for (const char* bad : {R"({"t": 0})", R"([[0]])", R"([[0, 1, 2]])", R"([["a", 1]])",
                          R"([{"t": 0}])", R"([[0, 1, "up", 0]])", R"([[1e40, 0]])"}) {
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(bad))) << bad;
  }
}

}  // namespace
}  // namespace pp
