/*
 * Keeps two figures per round and reduces them to a summary for the benchmark's counters. Summary
 * divides round by round before it sorts, so each ratio compares figures taken close together, and
 * median, quartiles and extremes are all read from that one sorted list.
 */
#include "interleaved_ratio.h"

#include <algorithm>

namespace pp::bench {
namespace {

// Linear interpolation between the closest ranks; `v` sorted and not empty.
double Quantile(const std::vector<double>& v, double q) {
  // With four values and q = 0.25, pos is 0.75, so the result lies three quarters of the way from
  // v[0] to v[1].
  const double pos = q * static_cast<double>(v.size() - 1);
  const size_t i = static_cast<size_t>(pos);
  const double frac = pos - static_cast<double>(i);
  return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * frac : v[i];
}

}  // namespace

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return Quantile(v, 0.5);
}

void InterleavedRatio::Record(double a, double b) {
  a_.push_back(a);
  b_.push_back(b);
}

RatioSummary InterleavedRatio::Summary() const {
  RatioSummary s;
  s.rounds = static_cast<int>(a_.size());
  if (a_.empty()) return s;
  std::vector<double> ratios;
  // A round whose B figure is not above zero enters as ratio 0, which avoids the division.
  for (size_t i = 0; i < a_.size(); ++i) ratios.push_back(b_[i] > 0 ? a_[i] / b_[i] : 0);
  std::sort(ratios.begin(), ratios.end());
  s.median = Quantile(ratios, 0.5);
  s.p25 = Quantile(ratios, 0.25);
  s.p75 = Quantile(ratios, 0.75);
  s.min = ratios.front();
  s.max = ratios.back();
  s.aMedian = Median(a_);
  s.bMedian = Median(b_);
  return s;
}

void InterleavedRatio::Report(benchmark::State& state, const std::string& name) const {
  const RatioSummary s = Summary();
  state.counters[name] = s.median;
  state.counters[name + "_p25"] = s.p25;
  state.counters[name + "_p75"] = s.p75;
  state.counters[name + "_min"] = s.min;
  state.counters[name + "_max"] = s.max;
  state.counters["rounds"] = s.rounds;
}

}  // namespace pp::bench
