#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pp {

// A token bucket per client: each client may post `perSecond` times a second on average and
// `burst` times in a row. A rate of 0 lets everything through. The buckets of at most
// `maxClients` clients are kept; past that, full (idle) buckets are forgotten first, since a
// forgotten client starts full anyway.
class PostRateLimit {
 public:
  using Clock = std::chrono::steady_clock;

  PostRateLimit(double perSecond, double burst, std::size_t maxClients = 1 << 16);

  // Takes one token from `client`'s bucket; false when it is empty.
  bool Allow(std::string_view client, Clock::time_point now);
  bool enabled() const { return perSecond_ > 0; }

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };

  double Refilled(const Bucket& bucket, Clock::time_point now) const;
  void MakeRoom(Shard& shard, Clock::time_point now);

  static constexpr std::size_t kShards = 16;
  double perSecond_;
  double burst_;
  std::size_t maxPerShard_;
  std::array<Shard, kShards> shards_;
};

}  // namespace pp
