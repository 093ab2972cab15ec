// The game's parser of the score server's answers on hostile text: it never crashes, keeps at
// most one row per line, never lets a separator into a field, and finds no rows in "null" or an
// empty answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ranking/score_rows.h"

namespace {

void CheckField(std::string_view field) {
  if (field.find('\n') != std::string_view::npos || field.find(';') != std::string_view::npos)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const auto lines = pp::SplitAnswerRows(answer);
  const auto rows = pp::ParseScoreRows(answer);
  if (rows.size() > lines.size()) std::abort();
  if (pp::IsNoRowsAnswer(answer) && (!rows.empty() || !lines.empty())) std::abort();
  for (const pp::ScoreRow& row : rows) {
    CheckField(row.name);
    CheckField(row.weapon);
    CheckField(row.deviceId);
  }
  if (const auto mine = pp::ParseMyScore(answer); mine && lines.empty()) std::abort();
  return 0;
}
