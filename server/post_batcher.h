#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "server/score_store.h"

namespace pp {

// Commits posts in shared transactions: posts that arrive while one transaction is being written
// go together into the next, so under load many posts share one commit (and one fsync with
// `--sync full`). Each post's callback runs on the batcher's thread once its transaction has
// committed (or failed), never before.
class PostBatcher {
 public:
  enum class Outcome { kStored, kDigestChanged, kFailed };
  // `error` is set for kFailed.
  using Callback = std::function<void(Outcome, const StoreError* error)>;

  explicit PostBatcher(ScoreStore& store, std::size_t maxBatch = 512);
  // Commits what is queued, then stops.
  ~PostBatcher();
  PostBatcher(const PostBatcher&) = delete;
  PostBatcher& operator=(const PostBatcher&) = delete;

  void Submit(GuardedPost post, Callback done);

 private:
  struct Job {
    GuardedPost post;
    Callback done;
  };

  void Run();
  void Commit(std::deque<Job>& batch);

  ScoreStore& store_;
  const std::size_t maxBatch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace pp
