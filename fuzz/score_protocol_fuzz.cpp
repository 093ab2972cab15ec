// The three form endpoints on hostile forms, against a real SQLite store in memory: every answer
// is a known status with a body the game can read. A post answers exactly "Done" or a one-line
// error; list and own rows have their six and five fields, end with LF and hold no CR. An input
// is a few requests, one a line (first byte: the endpoint, then the URL-encoded form), on a
// store of its own, so every finding replays alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "server/score_protocol.h"
#include "server/store_factory.h"

namespace {

std::size_t Count(std::string_view text, char c) {
  std::size_t n = 0;
  for (const char x : text) n += x == c;
  return n;
}

void CheckRows(std::string_view body, std::size_t separators) {
  if (body == "null") return;
  if (body.empty() || body.back() != '\n' || body.find('\r') != std::string_view::npos) {
    std::abort();
  }
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    if (Count(body.substr(0, end), ';') != separators) std::abort();
    body.remove_prefix(end + 1);
  }
}

void Request(pp::ScoreProtocol& protocol, std::string_view line) {
  if (line.empty()) return;
  pp::FormFields form;
  pp::ParseUrlEncoded(line.substr(1), form);
  pp::ProtocolAnswer answer;
  switch (static_cast<unsigned char>(line[0]) % 3) {
    case 0:
      answer = protocol.PostScore(form);
      if ((answer.status == 200) != (answer.body == "Done")) std::abort();
      if (answer.status != 200 && answer.status != 400 && answer.status != 403) std::abort();
      if (answer.body.find('\n') != std::string::npos) std::abort();
      return;
    case 1:
      answer = protocol.GetScore(form);
      if (answer.status == 200) CheckRows(answer.body, 5);
      break;
    default:
      answer = protocol.GetMyScore(form);
      if (answer.status == 200) CheckRows(answer.body, 4);
      break;
  }
  if (answer.status != 200 && answer.status != 400) std::abort();
  if (answer.status == 400 && !answer.body.starts_with("Error: ")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto store = pp::OpenScoreStore("sqlite::memory:", ".", pp::SqliteSync::kNormal);
  pp::ScoreProtocol protocol(*store);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int requests = 0; requests < 8 && !input.empty(); ++requests) {
    const std::size_t end = input.find('\n');
    Request(protocol, input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  return 0;
}
