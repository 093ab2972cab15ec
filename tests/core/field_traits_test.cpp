/*
 * Checks how JSON becomes typed field values and how those values are shown as JSON again. Two
 * helpers carry most of the tests: Read returns the error text of a conversion, or an empty text
 * on success, and Shown returns the JSON form of a value. The last test goes through the type
 * information of Probe instead, reaching fields and operations by name. Together they fix the rule
 * that a value which doesn't fit is refused with a message, not rounded or cut to fit.
 */
#include "platform/core/field_traits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/core/world.h"
#include "probe_component.h"

namespace pp::test {
namespace {

// The gap at 2 matters: it lies between named values, so it tests the check against the names
// apart from the check of the range.
enum class Kind { A = 0, B = 1, D = 3 };

// A plain record without a component. Its Describe hands each field name and member to whatever
// builder it is given, and that is how the conversion learns the fields.
struct Row {
  int n = 0;
  std::string name;
  template <class B>
  static void Describe(B& b) {
    b.Field("n", &Row::n);
    b.Field("name", &Row::name);
  }
};

// The error of reading `json` into a T, empty when it is read; the value goes to `out`.
template <class T>
std::string Read(const std::string& json, T* out = nullptr) {
  // Value-initialised, so fields that the JSON leaves out have a defined value.
  T value{};
  try {
    FieldTraits<T>::FromJson(Json::parse(json), value, LoadContext{});
  } catch (const FieldError& e) {
    return e.what();
  }
  // Reached only when nothing was thrown, so a refused read leaves the caller's variable as it
  // was.
  if (out) *out = value;
  return "";
}

TEST(FieldTraitsTest, ValuesOfTheWrongKindOrOutOfRangeAreRefusedNeverTruncated) {
  struct Case {
    std::string what, error, expect;
  };
  // The conversions run while this table is being built, and each row stores the resulting error.
  // The numbers sit just past the limits: 2147483648 is one above the largest int, 256 one above
  // the largest byte, and 1e39 is beyond the largest float of about 3.4e38. List items are
  // numbered from 0, so the 2.5 in [1, 2.5] is item 1.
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
    // Looks for a part of the message only, so the rest of the wording may change. An empty error,
    // meaning the value was accepted, fails here too.
    EXPECT_NE(c.error.find(c.expect), std::string::npos) << c.what << ": " << c.error;
    // Messages quote the refused value, so their length must stay bounded: the text of 500 letters
    // has to be shortened to pass.
    EXPECT_LT(c.error.size(), 200u) << c.what;
  }
}

TEST(FieldTraitsTest, ValuesInRangeAreRead) {
  int i = 0;
  EXPECT_EQ(Read<int>("-2147483648", &i), "");
  EXPECT_EQ(i, INT32_MIN);
  // A number written with a decimal point is accepted for an int when its fraction is zero, unlike
  // the 7.5 refused above.
  EXPECT_EQ(Read<int>("7.0", &i), "");
  EXPECT_EQ(i, 7);
  uint64_t u = 0;
  // The largest uint64 has to survive exactly. Passing through a double would round it up to 2^64,
  // which is out of range.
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
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502, hence the
  // tolerance.
  EXPECT_NEAR(c.a, 0.5f, 0.01f);
}

// The JSON form of a value, as the driver shows it.
template <class T>
Json Shown(const T& value) {
  // Starts with a wrong value, so a conversion that writes nothing is caught. This matters most
  // for the empty reference, which must become an explicit null.
  Json out = "stale";
  FieldTraits<T>::ToJson(value, out);
  return out;
}

TEST(FieldTraitsTest, ValuesAreShownAsContentWritesThemAndReadBack) {
  struct Case {
    std::string what;
    Json shown, expect;
  };
  const Case cases[] = {
      {"int", Shown(-7), -7},
      {"byte", Shown(uint8_t{200}), 200},
      {"uint64 top", Shown(UINT64_MAX), Json::parse("18446744073709551615")},
      {"float", Shown(0.5f), 0.5},
      {"bool", Shown(true), true},
      {"enum", Shown(Kind::D), 3},
      {"text", Shown(std::string("hi")), "hi"},
      {"Vec2", Shown(Vec2{1, -2}), Json::parse("[1, -2]")},
      {"Vec3", Shown(Vec3{1, 2, 3}), Json::parse("[1, 2, 3]")},
      {"Color", Shown(Color{1, 0, 0.5f, 1}), Json::parse("[1, 0, 0.5, 1]")},
      {"list", Shown(std::vector<int>{3, 1}), Json::parse("[3, 1]")},
      {"empty list", Shown(std::vector<int>{}), Json::array()},
      {"list of lists", Shown(std::vector<std::vector<bool>>{{true}, {}}),
       Json::parse("[[true], []]")},
      {"empty reference", Shown(Ref<GameObject>()), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expect) << c.what;

  // Goes through text and back. Every number here has an exact binary form, so plain equality is
  // enough.
  std::vector<Vec2> path{{1, 2}, {-3, 0.25f}}, read;
  EXPECT_EQ(Read<std::vector<Vec2>>(Shown(path).dump(), &read), "");
  EXPECT_EQ(read, path);
}

TEST(FieldTraitsTest, RecordsAreObjectsOfTheirFields) {
  EXPECT_EQ(Shown(Row{3, "a"}), Json::parse(R"({"n": 3, "name": "a"})"));
  Row row;
  // A record may leave fields out, but a name that it doesn't describe is refused, as the next
  // check shows.
  EXPECT_EQ(Read<Row>(R"({"name": "b"})", &row), "");
  EXPECT_EQ(row.name, "b");
  EXPECT_EQ(Read<Row>(R"({"n": 1, "odd": 2})"), "unknown field 'odd'");
  // The error of an inner value is prefixed with the field it belongs to.
  EXPECT_EQ(Read<Row>(R"({"n": "x"})"), "n: expected a number, got \"x\"");
  EXPECT_EQ(Read<Row>("[1]"), "expected an object, got [1]");
}

// Fields and operations of a described component, reached by name as the driver, buttons,
// animation events and delayed calls reach them.
TEST(FieldTraitsTest, DescribedFieldsAndOperationsPassJsonThroughTheirAccessors) {
  World world;
  GameObject* o = world.CreateObject("Holder");
  GameObject* other = world.CreateObject("Other");
  auto* p = o->AddComponent<Probe>();
  p->targets = {other, nullptr};
  const TypeInfo& type = Probe::StaticType();

  Json value;
  // A reference is shown by the name of its object and an empty one as null, also within a list.
  type.FindField("targets")->get(*p, value);
  EXPECT_EQ(value, Json::parse(R"(["Other", null])"));
  type.FindField("buddy")->get(*p, value);
  EXPECT_TRUE(value.is_null());
  type.FindField("label")->set(*p, "renamed", LoadContext{});
  EXPECT_EQ(p->label, "renamed");

  Json result = "stale";
  // Arguments are matched by position in a JSON array, so 2 and 40 become a and b.
  type.FindOp("Add")->call(*p, Json::array({2, 40}), LoadContext{}, result);
  EXPECT_EQ(result, 42);
  // Result still holds 42 from the call before, so the null must have been written by this call.
  type.FindOp("Tick")->call(*p, Json::array(), LoadContext{}, result);
  EXPECT_TRUE(result.is_null()) << "an operation without a result leaves null";
  EXPECT_EQ(p->count, 1);

  result = "stale";
  try {
    type.FindOp("Add")->call(*p, Json::array({2}), LoadContext{}, result);
    ADD_FAILURE() << "a missing argument is refused";
  } catch (const FieldError& e) {
    // Arguments are counted from 1 in messages: one was given, so the second is missing.
    EXPECT_STREQ(e.what(), "missing argument 2");
  }
  EXPECT_EQ(result, "stale") << "a refused call leaves the result as it was";
}

}  // namespace
}  // namespace pp::test
