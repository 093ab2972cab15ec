/*
 * Checks four UTF-8 services on small tables: decoding the character at an offset, encoding a code
 * point, repairing a whole string and folding case. The decoding cases sit on the edges where the
 * encoded length changes, such as U+07FF and U+0800. An ill-formed sequence has to cost one byte
 * and give U+FFFD, so reading can resume at the next byte; the repair and folding tests expect the
 * same replacement.
 */
#include "platform/unicode/utf8.h"

#include <gtest/gtest.h>

namespace pp {
namespace {

TEST(Utf8Decode, ReadsEachWellFormedLengthAndRejectsEveryIllFormedLead) {
  const struct {
    std::string bytes;
    char32_t codePoint;
    size_t length;
    bool wellFormed;
  } cases[] = {
      {std::string(1, '\0'), 0, 1, true},
      {"\x7F", 0x7F, 1, true},
      {"\xC2\x80", 0x80, 2, true},
      {"\xDF\xBF", 0x7FF, 2, true},
      {"\xE0\xA0\x80", 0x800, 3, true},
      {"\xEF\xBF\xBF", 0xFFFF, 3, true},
      {"\xF0\x90\x80\x80", 0x10000, 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"\x80", kReplacementCharacter, 1, false},              // stray continuation byte
      {"\xC0\xAF", kReplacementCharacter, 1, false},          // overlong "/"
      {"\xC1\xBF", kReplacementCharacter, 1, false},          // overlong
      {"\xE0\x9F\xBF", kReplacementCharacter, 1, false},      // overlong three bytes
      {"\xF0\x8F\xBF\xBF", kReplacementCharacter, 1, false},  // overlong four bytes
      {"\xED\xA0\x80", kReplacementCharacter, 1, false},      // surrogate
      {"\xF4\x90\x80\x80", kReplacementCharacter, 1, false},  // past U+10FFFF
      {"\xF5\x80\x80\x80", kReplacementCharacter, 1, false},
      {"\xFF", kReplacementCharacter, 1, false},
      {"\xE2\x82", kReplacementCharacter, 1, false},  // truncated at the end
      {"\xE2!", kReplacementCharacter, 1, false},     // cut by another character
  };
  for (const auto& c : cases) {
    // The leading "x" puts the case at offset 1, so a decoder that ignored its offset would read
    // "x" and fail.
    const std::string text = "x" + c.bytes;
    const Utf8Char got = DecodeUtf8(text, 1);
    EXPECT_EQ(got.codePoint, c.codePoint) << testing::PrintToString(c.bytes);
    EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(got.wellFormed, c.wellFormed) << testing::PrintToString(c.bytes);
    // The two functions report bad input differently: for C0 AF the decoder gives length 1, so a
    // caller can step over it, while Utf8CharLength gives 0.
    EXPECT_EQ(Utf8CharLength(text, 1), c.wellFormed ? c.length : 0);
  }
  // The view ends after two of the three bytes of U+20AC although the third follows in memory, so
  // the decoder must respect the view's size.
  EXPECT_FALSE(DecodeUtf8(std::string_view("\xE2\x82\xAC", 2), 0).wellFormed);
  // Offset 1 is the end of "a", where no character starts.
  EXPECT_EQ(Utf8CharLength("a", 1), 0u);
}

TEST(Utf8Encode, WritesEveryLengthAndReplacesWhatIsNoCharacter) {
  const struct {
    char32_t codePoint;
    std::string bytes;
  } cases[] = {
      {U'a', "a"},
      {0x7FF, "\xDF\xBF"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F349, "\xF0\x9F\x8D\x89"},
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    // The "<" must survive, because the encoder appends to the string and does not overwrite it.
    std::string out = "<";
    AppendUtf8(out, c.codePoint);
    EXPECT_EQ(out, "<" + c.bytes) << static_cast<uint32_t>(c.codePoint);
  }
}

TEST(Utf8Valid, ReplacesEachIllFormedByteAndKeepsTheRest) {
  EXPECT_EQ(ValidUtf8("J\u00FCrgen \U0001F349"), "J\u00FCrgen \U0001F349");
  // The cut-off E2 82 becomes two replacements, one for each byte, in line with the decoder's
  // length of 1.
  EXPECT_EQ(ValidUtf8("a\xFFz\xE2\x82"), "a\uFFFDz\uFFFD\uFFFD");
  // The explicit length of 3 keeps the zero byte, at which a plain literal would end.
  EXPECT_EQ(ValidUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CaseFold, GivesTextsThatReadAlikeOneSpelling) {
  const struct {
    std::string text;
    std::string folded;
  } cases[] = {
      {"", ""},
      {"Ann", "ann"},
      {"Stra\u00DFe", "strasse"},  // sharp s folds to "ss"
      {"STRASSE", "strasse"},
      {"\uFF53\uFF54\uFF32\uFF21", "stra"},          // full-width letters
      {"\uFB01sh", "fish"},                          // the "fi" ligature
      {"\u03A3\u0391\u03A3", "\u03C3\u03B1\u03C3"},  // Greek capital sigma
      {"\u03C2", "\u03C3"},                          // final sigma
      {"Jos\u00E9", "jos\u00E9"},                    // composed
      {"JOSE\u0301", "jos\u00E9"},                   // e and a combining acute
      {"so\u00ADft", "soft"},                        // a soft hyphen is ignorable
      {"\u212B", "\u00E5"},                          // the Angstrom sign
      {"\U0001F349", "\U0001F349"},                  // emoji stay
      {"A\xFFz", "a\uFFFDz"},                        // an ill-formed byte
  };
  for (const auto& c : cases) EXPECT_EQ(CaseFold(c.text), c.folded) << c.text;
  const std::string name = "\u00C5NGSTR\u00D6M";
  // Folding text that is already folded must change nothing, so folded and unfolded spellings can
  // be mixed in a comparison.
  EXPECT_EQ(CaseFold(CaseFold(name)), CaseFold(name));
}

}  // namespace
}  // namespace pp
