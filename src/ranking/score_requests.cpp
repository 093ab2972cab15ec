/*
 * Builds the forms for score lists and the player's own entry, sends them, and passes the parsed
 * answers to callbacks. The routines take links and queries by value, so these stay alive while
 * the routine is suspended.
 */
#include "ranking/score_requests.h"

#include <utility>

namespace pp {

FormFields ScoreQuery::Fields() const {
  FormFields fields = {{"limit", std::to_string(limit)}};
  // Tests whether a bound is set, not its value: tier D still sends minScore=0.
  if (minScore) fields.emplace_back("minScore", std::to_string(*minScore));
  if (maxScore) fields.emplace_back("maxScore", std::to_string(*maxScore));
  return fields;
}

ScoreQuery TierQuery(ScoreTier tier, int limit) {
  switch (tier) {
    case ScoreTier::A:
      return {limit, 1000, std::nullopt};
    case ScoreTier::B:
      return {limit, 500, 1000};
    case ScoreTier::C:
      return {limit, 100, 500};
    case ScoreTier::D:
      break;
  }
  // Tier D leaves the switch to get here, as would a value outside the enum, so every path returns
  // a query.
  return {limit, 0, 100};
}

ScoreQuery TopPlayerQuery() {
  return {1, std::nullopt, std::nullopt};
}

Routine GetScoresRoutine(std::string link, ScoreQuery query, RequestTiming timing,
                         std::function<void(std::vector<ScoreRow>)> onRows) {
  const std::string answer = co_await AwaitAnswer(SendForm(link, query.Fields()), timing);
  if (onRows) onRows(ParseScoreRows(answer));
}

Routine GetMyScoreRoutine(std::string link, std::string deviceId, RequestTiming timing,
                          std::function<void(std::optional<MyScoreRow>)> onEntry) {
  FormFields fields = {{"idDevice", std::move(deviceId)}};
  const std::string answer = co_await AwaitAnswer(SendForm(link, fields), timing);
  if (onEntry) onEntry(ParseMyScore(answer));
}

}  // namespace pp
