/*
 * Sorts finished post answers into one counter per outcome and renders the counters in the
 * Prometheus text format. The counters are relaxed atomics read one after another, so a rendering
 * made while posts arrive is not a snapshot of a single moment.
 */
#include "server/post_outcomes.h"

#include "server/http_daemon.h"

namespace pp {
namespace {

PostOutcomes::Outcome OutcomeOf(const HttpResponse& answer) {
  switch (answer.status) {
    case 200:
      return PostOutcomes::kStored;
    case 403:
      // Both refusals use 403, so the body decides. The text must stay equal to the one
      // ScoreProtocol::PreparePost answers, or bans would count as token refusals.
      return answer.body == "Error: banned" ? PostOutcomes::kBanned : PostOutcomes::kToken;
    case 429:
      return PostOutcomes::kRate;
    default:
      return answer.status >= 500 ? PostOutcomes::kStorage : PostOutcomes::kInvalid;
  }
}

}  // namespace

void PostOutcomes::Count(const HttpResponse& answer) {
  counts_[OutcomeOf(answer)].fetch_add(1, std::memory_order_relaxed);
}

std::string PostOutcomes::Render() const {
  static constexpr const char* kReasons[] = {"token", "rate", "banned", "storage", "invalid"};
  std::string out =
      "# HELP pulp_scores_posts_stored_total Posts committed and answered Done.\n"
      "# TYPE pulp_scores_posts_stored_total counter\n"
      "pulp_scores_posts_stored_total " +
      std::to_string(counts_[kStored].load(std::memory_order_relaxed)) +
      "\n# HELP pulp_scores_posts_refused_total Posts that stored nothing, by reason.\n"
      "# TYPE pulp_scores_posts_refused_total counter\n";
  // The labels follow the enum's order without kStored, so kToken (1) reads label 0.
  for (int outcome = kToken; outcome < kOutcomeCount; ++outcome) {
    out += std::string("pulp_scores_posts_refused_total{reason=\"") + kReasons[outcome - 1] +
           "\"} " + std::to_string(counts_[outcome].load(std::memory_order_relaxed)) + "\n";
  }
  return out;
}

}  // namespace pp
