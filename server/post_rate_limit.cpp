/*
 * Limits how often each client may post. Allow picks a shard by the client's hash, locks it,
 * brings the bucket up to date and tries to take a token. No timer refills the buckets; the tokens
 * are worked out from the time since the last call.
 */
#include "server/post_rate_limit.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace pp {

// With a burst below 1 no bucket could ever hold a whole token. The default of 65536 clients gives
// 4096 per shard.
PostRateLimit::PostRateLimit(double perSecond, double burst, std::size_t maxClients)
    : perSecond_(perSecond),
      burst_(std::max(burst, 1.0)),
      maxPerShard_(std::max<std::size_t>(maxClients / kShards, 1)) {}

double PostRateLimit::Refilled(const Bucket& bucket, Clock::time_point now) const {
  const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
  // At 0.5 per second, an empty bucket holds 1.5 tokens after 3 seconds. A `now` earlier than the
  // last update adds nothing.
  return std::min(burst_, bucket.tokens + std::max(elapsed, 0.0) * perSecond_);
}

// The caller must hold the shard's mutex.
void PostRateLimit::MakeRoom(Shard& shard, Clock::time_point now) {
  std::erase_if(shard.buckets,
                [&](const auto& entry) { return Refilled(entry.second, now) >= burst_; });
  if (shard.buckets.size() < maxPerShard_) return;
  // Every client here is busy: forget the half that was quiet longest.
  std::vector<Clock::time_point> times;
  times.reserve(shard.buckets.size());
  for (const auto& [client, bucket] : shard.buckets) times.push_back(bucket.updated);
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  const Clock::time_point median = times[times.size() / 2];
  // Including the median itself guarantees that something is removed, even from a shard with one
  // bucket.
  std::erase_if(shard.buckets, [&](const auto& entry) { return entry.second.updated <= median; });
}

bool PostRateLimit::Allow(std::string_view client, Clock::time_point now) {
  if (perSecond_ <= 0) return true;
  Shard& shard = shards_[std::hash<std::string_view>{}(client) % kShards];
  std::lock_guard lock(shard.mutex);
  auto it = shard.buckets.find(std::string(client));
  if (it == shard.buckets.end()) {
    if (shard.buckets.size() >= maxPerShard_) MakeRoom(shard, now);
    it = shard.buckets.emplace(std::string(client), Bucket{burst_, now}).first;
  }
  Bucket& bucket = it->second;
  bucket.tokens = Refilled(bucket, now);
  bucket.updated = now;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace pp
