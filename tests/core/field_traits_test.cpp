#include "platform/core/field_traits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pp::test {
namespace {

enum class Kind { A = 0, B = 1, D = 3 };

// The error of reading `json` into a T, empty when it is read; the value goes to `out`.
template <class T>
std::string Read(const std::string& json, T* out = nullptr) {
  T value{};
  try {
    FieldTraits<T>::FromJson(Json::parse(json), value, LoadContext{});
  } catch (const FieldError& e) {
    return e.what();
  }
  if (out) *out = value;
  return "";
}

TEST(FieldTraitsTest, ValuesOfTheWrongKindOrOutOfRangeAreRefusedNeverTruncated) {
  struct Case {
    std::string what, error, expect;
  };
  const Case cases[] = {
      {"int from a fraction", Read<int>("7.5"), "expected an integer, got 7.5"},
      {"int past its top", Read<int>("2147483648"), "2147483648 is out of range"},
      {"int past its bottom", Read<int>("-2147483649"), "out of range"},
      {"int from a huge float", Read<int>("1e300"), "out of range"},
      {"int from a text", Read<int>("\"7\""), "expected a number"},
      {"byte past its top", Read<uint8_t>("256"), "out of range (from 0 to 255)"},
      {"unsigned from a negative", Read<uint32_t>("-1"), "out of range"},
      {"uint64 from 2^64", Read<uint64_t>("18446744073709551616"), "out of range"},
      {"float past its range", Read<float>("1e39"), "out of the range of a float"},
      {"float from a text", Read<float>("\"fast\""), "expected a number"},
      {"bool from a text", Read<bool>("\"yes\""), "expected true or false"},
      {"bool from 2", Read<bool>("2"), "out of range (from 0 to 1)"},
      {"enum value without a name", Read<Kind>("2"), "2 is not one of the values"},
      {"enum value far out", Read<Kind>("1000"), "out of range"},
      {"enum from a text", Read<Kind>("\"A\""), "expected a number"},
      {"colour with a bad digit", Read<Color>("\"#ff88zz\""), "expected a colour"},
      {"colour with a sign", Read<Color>("\"#-fffff\""), "expected a colour"},
      {"colour of two numbers", Read<Color>("[1, 0]"), "expected [r, g, b, a]"},
      {"list with a bad item", Read<std::vector<int>>("[1, 2.5]"), "item 1: expected an integer"},
      {"a long value is cut", Read<int>("\"" + std::string(500, 'x') + "\""), "xxx..."},
  };
  for (const Case& c : cases) {
    EXPECT_NE(c.error.find(c.expect), std::string::npos) << c.what << ": " << c.error;
    EXPECT_LT(c.error.size(), 200u) << c.what;
  }
}

TEST(FieldTraitsTest, ValuesInRangeAreRead) {
  int i = 0;
  EXPECT_EQ(Read<int>("-2147483648", &i), "");
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_EQ(Read<int>("7.0", &i), "");
  EXPECT_EQ(i, 7);
  uint64_t u = 0;
  EXPECT_EQ(Read<uint64_t>("18446744073709551615", &u), "");
  EXPECT_EQ(u, UINT64_MAX);
  bool b = false;
  EXPECT_EQ(Read<bool>("1", &b), "");
  EXPECT_TRUE(b);
  Kind k = Kind::A;
  EXPECT_EQ(Read<Kind>("3", &k), "");
  EXPECT_EQ(k, Kind::D);
  Color c;
  EXPECT_EQ(Read<Color>("\"#ff000080\"", &c), "");
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_NEAR(c.a, 0.5f, 0.01f);
}

}  // namespace
}  // namespace pp::test
