// Parsing of list and own-entry answers.
#include "ranking/score_rows.h"

#include <gtest/gtest.h>

namespace pp::test {
namespace {

TEST(ScoreRowsTest, NullAndEmptyAreTheOnlyAnswersWithoutRows) {
  EXPECT_TRUE(IsNoRowsAnswer(""));
  EXPECT_TRUE(IsNoRowsAnswer("null"));
  EXPECT_FALSE(IsNoRowsAnswer("null\n"));
  EXPECT_FALSE(IsNoRowsAnswer("NULL"));
  EXPECT_TRUE(ParseScoreRows("null").empty());
  EXPECT_TRUE(ParseScoreRows("").empty());
  EXPECT_FALSE(ParseMyScore("null"));
  EXPECT_FALSE(ParseMyScore(""));
}

TEST(ScoreRowsTest, TheOneRowExampleGivesOneEntry) {
  const auto rows = ParseScoreRows("x;Ann;120;3;0;abc\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (ScoreRow{"Ann", 120, "3", 0, "abc"}));
}

TEST(ScoreRowsTest, RowsSplitAtLineFeedsOnlyWithTrailingOnesRemoved) {
  struct Case {
    std::string answer;
    std::vector<ScoreRow> rows;
  };
  const std::vector<Case> cases = {
      {"1;A;9;0;1;a\n2;B;8;1;2;b", {{"A", 9, "0", 1, "a", 1}, {"B", 8, "1", 2, "b", 2}}},
      {"1;A;9;0;1;a\n\n\n", {{"A", 9, "0", 1, "a", 1}}},
      // A CR stays in the last field: only LF ends a row.
      {"1;A;9;0;1;a\r\n2;B;8;1;2;b\r\n", {{"A", 9, "0", 1, "a\r", 1}, {"B", 8, "1", 2, "b\r", 2}}},
      // Fields after the device id are ignored; a negative avatar index is kept as sent.
      {"1;A;9;7;-1;a;extra;more\n", {{"A", 9, "7", -1, "a", 1}}},
      // Text fields are taken as they are, empty ones included.
      {"1;;0;;5;\n", {{"", 0, "", 5, "", 1}}},
      // Field 0 is the shared rank; one that is no number from 1 is 0 and keeps the row.
      {"3;A;9;0;1;a\n3;B;9;0;1;b\n", {{"A", 9, "0", 1, "a", 3}, {"B", 9, "0", 1, "b", 3}}},
      {"x;A;9;0;1;a\n0;B;8;0;1;b\n-2;C;7;0;1;c\n;D;6;0;1;d\n 5;E;5;0;1;e\n",
       {{"A", 9, "0", 1, "a"},
        {"B", 8, "0", 1, "b"},
        {"C", 7, "0", 1, "c"},
        {"D", 6, "0", 1, "d"},
        {"E", 5, "0", 1, "e"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseScoreRows(c.answer), c.rows) << c.answer;
}

TEST(ScoreRowsTest, MalformedRowsAreSkippedAndTheOthersKept) {
  const std::string good = "1;Good;10;0;1;g";
  for (const std::string bad : {
           "2;Short;10;0;1",               // five fields
           "2;BadScore;1x;0;1;b",          // trailing junk
           "2;BadScore; 10;0;1;b",         // leading space
           "2;BadScore;+10;0;1;b",         // sign other than "-"
           "2;BadScore;;0;1;b",            // empty
           "2;BadScore;2147483648;0;1;b",  // beyond 32 bits
           "2;BadAvatar;10;0;one;b",       // avatar index not a number
           "",                             // an empty line between rows
           "null",                         // a lone null row inside an answer
       }) {
    const auto rows = ParseScoreRows(good + "\n" + bad + "\n" + good + "\n");
    ASSERT_EQ(rows.size(), 2u) << bad;
    EXPECT_EQ(rows[0].name, "Good");
    EXPECT_EQ(rows[1].name, "Good");
  }
  EXPECT_EQ(ParseScoreRows("1;Low;-2147483648;0;1;x")[0].score, -2147483648);
}

TEST(ScoreRowsTest, TheOwnEntryIsTheFirstRowWhenItIsReadable) {
  EXPECT_EQ(ParseMyScore("id;Ann;120;7;2\n"), (MyScoreRow{"Ann", 120, 7, 2}));
  EXPECT_EQ(ParseMyScore("id;Ann;120;7;0;extra\nid;Bob;1;9;1\n"), (MyScoreRow{"Ann", 120, 7, 0}));
  EXPECT_EQ(ParseMyScore("id;Ann;120;100000;-1"), (MyScoreRow{"Ann", 120, 100000, -1}));
  EXPECT_FALSE(ParseMyScore("id;Ann;120;7\n"));
  EXPECT_FALSE(ParseMyScore("id;Ann;120;seven;1\n"));
  // The CR of a CRLF row lands in the avatar index, which then does not parse.
  EXPECT_FALSE(ParseMyScore("id;Ann;120;7;2\r\n"));
  EXPECT_FALSE(ParseMyScore("null\n"));
}

}  // namespace
}  // namespace pp::test
