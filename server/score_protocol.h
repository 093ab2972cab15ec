#pragma once

#include <map>
#include <string>

#include "server/score_store.h"

namespace pp {

// Form fields of a request, as the HTTP layer parsed them (several values per name allowed; the
// first counts).
using FormFields = std::multimap<std::string, std::string>;

struct ProtocolAnswer {
  int status = 200;
  std::string body;
};

// The three form endpoints of the score server, independent of HTTP. Answers are plain text:
// rows end with LF, fields are separated by ";", and an empty result is "null". A refused request
// gets status 400 with a one-line reason; a storage failure 503. Neither is ever "Done".
class ScoreProtocol {
 public:
  // Rows a single list answer may hold, whatever "limit" asks for.
  static constexpr int32_t kMaxListRows = 1000;

  explicit ScoreProtocol(ScoreStore& store) : store_(store) {}

  // "idDevice", "name", "score", "weapon", "indexAvatar" -> "Done" once committed.
  ProtocolAnswer PostScore(const FormFields& form);
  // "limit", optional "minScore" (inclusive), "maxScore" (exclusive) -> rows
  // "position;name;score;weapon;indexAvatar;idDevice", best first.
  ProtocolAnswer GetScore(const FormFields& form);
  // "idDevice" -> one row "idDevice;name;score;rank;indexAvatar".
  ProtocolAnswer GetMyScore(const FormFields& form);

 private:
  ScoreStore& store_;
};

}  // namespace pp
