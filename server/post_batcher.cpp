/*
 * Moves posts from many submitting threads to one writing thread. Submit only queues a job and
 * wakes that thread; Run takes up to `maxBatch_` jobs in arrival order and Commit writes them with
 * a single store call. The mutex guards the queue and the stop flag, and is not held during the
 * write.
 */
#include "server/post_batcher.h"

#include <vector>

namespace pp {

// The thread starts here and uses the other members at once, so `thread_` has to stay the last one
// declared.
PostBatcher::PostBatcher(ScoreStore& store, std::size_t maxBatch)
    : store_(store), maxBatch_(maxBatch), thread_([this] { Run(); }) {}

PostBatcher::~PostBatcher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PostBatcher::Submit(GuardedPost post, Callback done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(post), std::move(done)});
  }
  wake_.notify_one();
}

void PostBatcher::Run() {
  std::deque<Job> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing is left
      while (!queue_.empty() && batch.size() < maxBatch_) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    // Runs without the lock, so Submit can fill the next batch meanwhile.
    Commit(batch);
    batch.clear();
  }
}

void PostBatcher::Commit(std::deque<Job>& batch) {
  std::vector<GuardedPost> posts;
  posts.reserve(batch.size());
  for (Job& job : batch) posts.push_back(std::move(job.post));
  try {
    // The results are matched by index: stored[i] belongs to posts[i] and batch[i].
    const std::vector<bool> stored = store_.PostGuarded(posts);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      batch[i].done(stored[i] ? Outcome::kStored : Outcome::kDigestChanged, nullptr);
    }
  } catch (const StoreError& error) {
    for (Job& job : batch) job.done(Outcome::kFailed, &error);
  } catch (const std::exception& error) {
    // Whatever failed, the posts of the batch were not stored, and each is answered.
    const StoreError failed(error.what());
    for (Job& job : batch) job.done(Outcome::kFailed, &failed);
  }
}

}  // namespace pp
