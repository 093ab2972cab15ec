#pragma once
// The list and own-entry requests of the score server, each a routine that sends its form,
// waits by the form waiting rule and hands the parsed answer to its callback exactly once (not
// at all when its owner is disabled or destroyed first).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/net/form_encoding.h"
#include "ranking/answer_wait.h"
#include "ranking/score_rows.h"

namespace pp {

// A list request: at most `limit` rows, optionally bounded by score.
struct ScoreQuery {
  int limit = 0;
  std::optional<int> minScore;
  std::optional<int> maxScore;

  // "limit", then "minScore" and "maxScore" where set.
  FormFields Fields() const;
};

// The leaderboard's score tiers: A from 1000 up, B 500 to 1000, C 100 to 500, D 0 to 100.
enum class ScoreTier { A, B, C, D };
ScoreQuery TierQuery(ScoreTier tier, int limit);
// The best player of all.
ScoreQuery TopPlayerQuery();

// Calls onRows with the rows of the answer (none for "null", an empty answer or a failure).
Routine GetScoresRoutine(std::string link, ScoreQuery query, RequestTiming timing,
                         std::function<void(std::vector<ScoreRow>)> onRows);

// The own-entry request's one field, "idDevice".
FormFields MyScoreFields(std::string deviceId);

// Calls onEntry with the own entry of `deviceId`, or nothing when there is none.
Routine GetMyScoreRoutine(std::string link, std::string deviceId, RequestTiming timing,
                          std::function<void(std::optional<MyScoreRow>)> onEntry);

}  // namespace pp
