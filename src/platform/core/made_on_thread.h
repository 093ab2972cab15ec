#pragma once
// Something slow to make (a sound device, a database) made on another thread from the start,
// while the program goes on starting; the first use waits for it.
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace pp {

template <class T>
class MadeOnThread {
 public:
  using Maker = std::function<std::unique_ptr<T>()>;

  explicit MadeOnThread(Maker make) : making_(std::async(std::launch::async, std::move(make))) {}
  // Waits for the thread, whether or not what it made was ever used.
  ~MadeOnThread() {
    if (making_.valid()) making_.wait();
  }
  MadeOnThread(const MadeOnThread&) = delete;
  MadeOnThread& operator=(const MadeOnThread&) = delete;

  // What was made, waited for on the first call; `standIn()` gives what answers instead when
  // nothing could be made.
  template <class StandIn>
  T& Get(StandIn standIn) {
    if (!made_) {
      made_ = making_.get();
      if (!made_) made_ = standIn();
    }
    return *made_;
  }

 private:
  std::future<std::unique_ptr<T>> making_;
  std::unique_ptr<T> made_;
};

}  // namespace pp
