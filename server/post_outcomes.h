#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace pp {

struct HttpResponse;

// What became of each PostScore request, for /metrics: stored, or refused and why.
class PostOutcomes {
 public:
  enum Outcome { kStored, kToken, kRate, kBanned, kStorage, kInvalid, kOutcomeCount };

  // Counts the answer a post got.
  void Count(const HttpResponse& answer);
  std::string Render() const;

 private:
  std::array<std::atomic<uint64_t>, kOutcomeCount> counts_{};
};

}  // namespace pp
