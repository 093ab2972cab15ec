#include "ranking/score_rows.h"

#include <charconv>
#include <cstddef>
#include <utility>

#include "platform/log/log.h"

namespace pp {
namespace {

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

// `text` for a log line: bytes below 0x20 and DEL written as \xNN, so a hostile row cannot
// forge or split lines, and cut after 120 bytes.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr size_t kShown = 120;
  std::string out;
  for (const char ch : text.substr(0, kShown)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  if (text.size() > kShown) out += "...";
  return out;
}

// The fields of one row, read by position; remembers the first fault that makes it unreadable.
class RowFields {
 public:
  RowFields(std::string_view kind, size_t index, std::string_view row, size_t needed)
      : kind_(kind), index_(index), row_(row), fields_(SplitAt(row, ';')) {
    if (fields_.size() < needed)
      why_ = "has " + std::to_string(fields_.size()) + " fields, needs " + std::to_string(needed);
  }

  std::string Text(size_t i) const { return std::string(fields_[i]); }

  // A number from 1, or 0 for anything else; never a fault.
  int Positive(size_t i) const {
    int value = 0;
    const std::string_view f = fields_[i];
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
    return ec == std::errc() && end == f.data() + f.size() && value > 0 ? value : 0;
  }

  // A decimal 32-bit integer: an optional "-" and digits filling the whole field.
  int Int(size_t i) {
    int value = 0;
    const std::string_view f = fields_[i];
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
    if ((f.empty() || ec != std::errc() || end != f.data() + f.size()) && why_.empty())
      why_ = "has field " + std::to_string(i) + " that is not a 32-bit integer";
    return value;
  }

  // True while nothing is wrong; otherwise logs why the row is skipped.
  bool Good() const {
    if (why_.empty()) return true;
    Log(std::string(kind_) + ": row " + std::to_string(index_ + 1) + " skipped, it " + why_ +
        ": \"" + Printable(row_) + "\"");
    return false;
  }

 private:
  std::string_view kind_;
  size_t index_;
  std::string_view row_;
  std::vector<std::string_view> fields_;
  std::string why_;
};

// `make` builds the record from fields known to exist; a field that fails to parse still
// drops the row.
template <class Make>
auto ReadRow(std::string_view kind, size_t index, std::string_view row, size_t needed, Make make)
    -> std::optional<decltype(make(std::declval<RowFields&>()))> {
  RowFields fields(kind, index, row, needed);
  if (!fields.Good()) return std::nullopt;
  auto record = make(fields);
  if (!fields.Good()) return std::nullopt;
  return record;
}

std::optional<ScoreRow> ReadScoreRow(std::string_view row, size_t index) {
  return ReadRow("score list", index, row, 6, [](RowFields& f) {
    return ScoreRow{f.Text(1), f.Int(2), f.Text(3), f.Int(4), f.Text(5), f.Positive(0)};
  });
}

std::optional<MyScoreRow> ReadMyScoreRow(std::string_view row) {
  return ReadRow("own entry", 0, row, 5, [](RowFields& f) {
    return MyScoreRow{f.Text(1), f.Int(2), f.Int(3), f.Int(4)};
  });
}

}  // namespace

bool IsNoRowsAnswer(std::string_view answer) {
  return answer.empty() || answer == "null";
}

std::vector<std::string_view> SplitAnswerRows(std::string_view answer) {
  if (IsNoRowsAnswer(answer)) return {};
  while (!answer.empty() && answer.back() == '\n') answer.remove_suffix(1);
  return SplitAt(answer, '\n');
}

std::vector<ScoreRow> ParseScoreRows(std::string_view answer) {
  std::vector<ScoreRow> rows;
  const std::vector<std::string_view> lines = SplitAnswerRows(answer);
  for (size_t i = 0; i < lines.size(); ++i)
    if (auto row = ReadScoreRow(lines[i], i)) rows.push_back(std::move(*row));
  return rows;
}

std::optional<MyScoreRow> ParseMyScore(std::string_view answer) {
  const std::vector<std::string_view> lines = SplitAnswerRows(answer);
  if (lines.empty()) return std::nullopt;
  return ReadMyScoreRow(lines[0]);
}

}  // namespace pp
