#pragma once
// Two workloads compared in interleaved rounds: A then B in even rounds, B then A in odd ones
// (A B B A A B ...), so that whatever favours the side that runs first or second (warm caches,
// clock ramps, other load) falls on both alike. The figure is the median of the per-round
// ratios A/B, given with their spread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace pp::bench {

struct RatioSummary {
  int rounds = 0;
  double median = 0;                // of the per-round ratios A/B
  double p25 = 0, p75 = 0;          // quartiles of the ratios
  double min = 0, max = 0;          // of the ratios
  double aMedian = 0, bMedian = 0;  // of each side's per-round figure
};

class InterleavedRatio {
 public:
  // True when A runs first in the coming round.
  bool AFirst() const { return a_.size() % 2 == 0; }
  // Adds one round's figures (costs of the same work, in any one unit).
  void Record(double a, double b);
  // Runs one round of each in this round's order; records their wall times in seconds and
  // returns A's.
  template <class A, class B>
  double Round(A&& a, B&& b) {
    double ta, tb;
    if (AFirst()) {
      ta = Seconds(a);
      tb = Seconds(b);
    } else {
      tb = Seconds(b);
      ta = Seconds(a);
    }
    Record(ta, tb);
    return ta;
  }

  RatioSummary Summary() const;
  // Counters `<name>` (the median ratio), `<name>_p25`, `<name>_p75`, `<name>_min`, `<name>_max`
  // and `rounds`.
  void Report(benchmark::State& state, const std::string& name = "ratio") const;

 private:
  template <class F>
  static double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  std::vector<double> a_, b_;
};

// The median of `v` (0 for none).
double Median(std::vector<double> v);

}  // namespace pp::bench
