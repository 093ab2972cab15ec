/*
 * Counts finished requests and prints the totals in the Prometheus text format. A path is first
 * mapped to one of a fixed set of endpoints, and Finished then adds the request to that endpoint's
 * counters. Render only reads them. All counters are relaxed atomics, so request threads take no
 * lock, and a page rendered under load may catch a request in one counter but not yet in another.
 */
#include "server/request_metrics.h"

#include <algorithm>
#include <cstdio>

namespace pp {
namespace {

// Indexed by Endpoint, so the order must follow that enum.
constexpr std::array<const char*, RequestMetrics::kEndpointCount> kNames = {
    "post_score", "get_score", "get_my_score", "avatar", "page", "healthz", "metrics", "other"};

void Line(std::string& out, const char* format, auto... args) {
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  // snprintf returns the length it wanted, or a negative number on error. Clamping to 0 to 255
  // keeps the append inside the buffer, and a longer line is cut.
  out.append(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

}  // namespace

// Unknown paths all fall into kOther, so clients cannot create new label values by asking for odd
// addresses.
RequestMetrics::Endpoint RequestMetrics::EndpointOf(std::string_view path) {
  constexpr std::string_view kBase = "/Harrowmoor/Kestrelpaw/";
  if (path == "/") return kPage;
  if (path == "/healthz") return kHealth;
  if (path == "/metrics") return kMetrics;
  if (!path.starts_with(kBase)) return kOther;
  path.remove_prefix(kBase.size());
  if (path == "PostScore.php") return kPostScore;
  if (path == "GetScore.php") return kGetScore;
  if (path == "GetMyScore.php") return kGetMyScore;
  if (path.starts_with("avatars/")) return kAvatar;
  return kOther;
}

void RequestMetrics::Finished(Endpoint endpoint, int status, double seconds, bool started) {
  // `started` must be true only for a request that was counted into the gauge, or the gauge
  // drifts.
  if (started) inFlight_.fetch_sub(1, std::memory_order_relaxed);
  Series& s = series_[endpoint];
  // Status 404 goes to class 4. Values outside the usual range are clamped, and class 0 is counted
  // but not printed.
  s.byStatusClass[std::clamp(status / 100, 0, 5)].fetch_add(1, std::memory_order_relaxed);
  // Finds the first bound not below `seconds`, so a time equal to a bound belongs to that bucket,
  // as the "le" label means. A time above the last bound lands in the extra slot at the end.
  const auto bucket =
      std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds) - kBuckets.begin();
  s.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
  s.nanos.fetch_add(static_cast<uint64_t>(seconds * 1e9), std::memory_order_relaxed);
}

std::string RequestMetrics::Render() const {
  std::string out;
  out += "# HELP pulp_scores_requests_total Requests answered, by endpoint and status class.\n";
  out += "# TYPE pulp_scores_requests_total counter\n";
  for (int e = 0; e < kEndpointCount; ++e) {
    for (int c = 1; c <= 5; ++c) {
      const auto n = series_[e].byStatusClass[c].load(std::memory_order_relaxed);
      // Status classes that have not occurred are left out, while the error counters below are
      // printed even at zero.
      if (n)
        Line(out, "pulp_scores_requests_total{endpoint=\"%s\",code=\"%dxx\"} %llu\n", kNames[e], c,
             static_cast<unsigned long long>(n));
    }
  }
  out += "# HELP pulp_scores_errors_total Requests answered with status 400 or above.\n";
  out += "# TYPE pulp_scores_errors_total counter\n";
  for (int e = 0; e < kEndpointCount; ++e) {
    const auto& classes = series_[e].byStatusClass;
    const auto n =
        classes[4].load(std::memory_order_relaxed) + classes[5].load(std::memory_order_relaxed);
    Line(out, "pulp_scores_errors_total{endpoint=\"%s\"} %llu\n", kNames[e],
         static_cast<unsigned long long>(n));
  }
  out += "# HELP pulp_scores_request_duration_seconds Time from parsed headers to answer sent.\n";
  out += "# TYPE pulp_scores_request_duration_seconds histogram\n";
  for (int e = 0; e < kEndpointCount; ++e) {
    // Stored buckets are separate, but the format wants running totals: counts of 2, 3 and 1 are
    // printed as 2, 5 and 6.
    uint64_t cumulative = 0;
    for (size_t b = 0; b <= kBuckets.size(); ++b) {
      cumulative += series_[e].buckets[b].load(std::memory_order_relaxed);
      if (b < kBuckets.size()) {
        Line(out, "pulp_scores_request_duration_seconds_bucket{endpoint=\"%s\",le=\"%g\"} %llu\n",
             kNames[e], kBuckets[b], static_cast<unsigned long long>(cumulative));
      } else {
        Line(out, "pulp_scores_request_duration_seconds_bucket{endpoint=\"%s\",le=\"+Inf\"} %llu\n",
             kNames[e], static_cast<unsigned long long>(cumulative));
      }
    }
    Line(out, "pulp_scores_request_duration_seconds_sum{endpoint=\"%s\"} %.9f\n", kNames[e],
         static_cast<double>(series_[e].nanos.load(std::memory_order_relaxed)) / 1e9);
    // Uses the running total instead of a counter of its own, so it always equals the +Inf bucket.
    Line(out, "pulp_scores_request_duration_seconds_count{endpoint=\"%s\"} %llu\n", kNames[e],
         static_cast<unsigned long long>(cumulative));
  }
  out += "# HELP pulp_scores_requests_in_flight Requests being handled now.\n";
  out += "# TYPE pulp_scores_requests_in_flight gauge\n";
  Line(out, "pulp_scores_requests_in_flight %lld\n",
       static_cast<long long>(inFlight_.load(std::memory_order_relaxed)));
  return out;
}

}  // namespace pp
