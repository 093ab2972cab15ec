/*
 * Table-driven checks of the functions that vet text from outside: device ids are accepted or
 * refused whole, names are repaired into something storable, integers are parsed or rejected, and
 * markup is escaped for the page. Each case pairs a raw input with its exact expected result and
 * is independent of the others.
 */
#include "server/input_rules.h"

#include <gtest/gtest.h>

#include "server/leaderboard_page.h"

namespace pp {
namespace {

// The length limit is tested from both sides: 64 characters pass, 65 fail. The case with a NUL
// passes its length of 3 explicitly, since a plain literal would end at the NUL and test the valid
// id "a".
TEST(DeviceIdRule, AcceptsOnlyShortIdsOfSafeCharacters) {
  const struct {
    std::string id;
    bool valid;
  } cases[] = {
      {"abc", true},
      {"A-Z_0-9", true},
      {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", true},
      {std::string(64, 'x'), true},
      {"", false},
      {std::string(65, 'x'), false},
      {"..", false},
      {"a/b", false},
      {"a\\b", false},
      {"a.jpg", false},
      {"a b", false},
      {"a;b", false},
      {"%2e%2e", false},
      {std::string("a\0b", 3), false},
      {"\xC3\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidDeviceId(c.id), c.valid) << c.id;
}

// Names are never refused: unwanted characters are dropped, each undecodable byte becomes one
// U+FFFD, and a name with nothing left becomes "NoName". The three-byte surrogate therefore yields
// three replacements and the two-byte truncated sequence two.
TEST(NameRule, StripsEverythingThatCouldSplitARowOrHideText) {
  const struct {
    std::string raw;
    std::string stored;
  } cases[] = {
      {"Ann", "Ann"},
      {"Ann;1;2", "Ann12"},
      {"Ann\nBob\r\n", "AnnBob"},
      {std::string("A\0B\tC\x7f", 6), "ABC"},
      {"\xC2\x85next line", "next line"},  // C1 NEL
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9"
       "c",
       "abc"},  // line and paragraph separators
      {"\xE2\x80\xAE"
       "evil\xE2\x81\xA6",
       "evil"},  // bidirectional overrides
      {"  spaced out  ", "spaced out"},
      {"", "NoName"},
      {";\n;", "NoName"},
      {"J\xC3\xBCrgen \xF0\x9F\x8D\x89", "J\xC3\xBCrgen \xF0\x9F\x8D\x89"},  // UTF-8 kept
      {"bad\xFFtail", "bad\xEF\xBF\xBDtail"},                    // invalid byte -> U+FFFD
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/" is not decoded
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},            // truncated sequence
  };
  for (const auto& c : cases) EXPECT_EQ(SanitizeName(c.raw), c.stored) << c.raw;
}

// The limit counts characters, not bytes: each melon takes four bytes, so the kept prefix is four
// times the limit. In the second case the cut drops the "b" and must leave no space at the end.
TEST(NameRule, CutsLongNamesAtACharacterBoundary) {
  std::string melons;
  for (int i = 0; i < 40; ++i) melons += "\xF0\x9F\x8D\x89";
  EXPECT_EQ(SanitizeName(melons), melons.substr(0, 4 * kMaxNameCharacters));
  EXPECT_EQ(SanitizeName(std::string(31, 'a') + "  b"), std::string(31, 'a'));
  EXPECT_EQ(SanitizeName(std::string(1000, 'n')).size(), kMaxNameCharacters);
}

// The values one past either end of the 32-bit range must give nothing rather than wrap or clamp.
// Leading zeros are plain decimal, so "007" is 7.
TEST(IntegerRule, ParsesExactly32BitDecimals) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"0", 0},
      {"120", 120},
      {"-1", -1},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5x", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << c.text;
}

// The lone ampersand becomes &amp; once, and the ampersands of the entities written for the quotes
// and brackets are not escaped again.
TEST(HtmlEscape, EscapesEveryMarkupCharacter) {
  EXPECT_EQ(LeaderboardPage::EscapeHtml("<img src=x onerror=\"a('&')\">"),
            "&lt;img src=x onerror=&quot;a(&#39;&amp;&#39;)&quot;&gt;");
}

}  // namespace
}  // namespace pp
