#pragma once
// The records of the score server's plain-text answers and their parsing. Rows end with LF and
// fields are separated by ";". A row with too few fields or an integer field that does not parse
// is skipped with a log line; the other rows are kept.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pp {

// A row of a list answer: rank;name;score;weapon;avatarIndex;deviceId.
struct ScoreRow {
  std::string name;
  int score = 0;
  std::string weapon;   // the knife index as text, matched as text with the knife icons
  int avatarIndex = 0;  // n >= 1: built-in avatar n; 0 or less: the entry's own picture
  std::string deviceId;
  // Field 0: the row's shared rank in the whole leaderboard, as the own entry's rank counts
  // (the score server sends it); 0 when it is not a number from 1, which never drops the row.
  int rank = 0;

  bool operator==(const ScoreRow&) const = default;
};

// The own row: unread;name;score;rank;avatarIndex.
struct MyScoreRow {
  std::string name;
  int score = 0;
  int rank = 0;
  int avatarIndex = 0;

  bool operator==(const MyScoreRow&) const = default;
};

// True exactly for "null" and the empty text: answers without rows ("null\n" is not one).
bool IsNoRowsAnswer(std::string_view answer);

// Trailing LFs are removed and the rest split at LF only, so a CR stays in the last field of
// its row. No rows for "null" or an empty answer.
std::vector<std::string_view> SplitAnswerRows(std::string_view answer);

// The rows of a list answer, in answer order.
std::vector<ScoreRow> ParseScoreRows(std::string_view answer);
// The first row of an own-entry answer; nothing when there is none or it is malformed.
std::optional<MyScoreRow> ParseMyScore(std::string_view answer);

}  // namespace pp
