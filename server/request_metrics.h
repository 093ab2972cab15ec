#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace pp {

// Request counters and latency histograms per endpoint, rendered in the Prometheus text format.
// Recording is lock-free; paths are mapped onto a fixed set of endpoint labels, so a client
// cannot grow the label set.
class RequestMetrics {
 public:
  enum Endpoint {
    kPostScore,
    kGetScore,
    kGetMyScore,
    kAvatar,
    kPage,
    kHealth,
    kMetrics,
    kOther,
    kEndpointCount
  };

  static Endpoint EndpointOf(std::string_view path);

  void Started() { inFlight_.fetch_add(1, std::memory_order_relaxed); }
  // `started` tells whether Started() was called for this request; requests refused before
  // routing (a malformed request line) only count.
  void Finished(Endpoint endpoint, int status, double seconds, bool started);
  // A started request whose connection ended before its answer went out.
  void Dropped() { inFlight_.fetch_sub(1, std::memory_order_relaxed); }
  std::string Render() const;

 private:
  static constexpr std::array<double, 14> kBuckets = {
      0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5};
  struct Series {
    std::array<std::atomic<uint64_t>, 6> byStatusClass{};  // index status / 100
    std::array<std::atomic<uint64_t>, kBuckets.size() + 1> buckets{};
    std::atomic<uint64_t> nanos{0};
  };

  std::array<Series, kEndpointCount> series_;
  std::atomic<int64_t> inFlight_{0};
};

}  // namespace pp
