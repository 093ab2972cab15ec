#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pp {

// A fixed set of threads that run tasks in the order they were queued. Work that keeps a core
// busy for a while (a device token's PBKDF2 digest) runs here rather than on a request thread,
// whose event loop would keep every other connection it serves waiting meanwhile.
class WorkPool {
 public:
  explicit WorkPool(int threads);
  // Runs every task still queued, then stops.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  void Run(std::function<void()> task);

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace pp
