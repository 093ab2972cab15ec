// The desktop's picture worker: one background thread.
#include <condition_variable>
#include <deque>
#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "platform/image/background_picture.h"
#include "platform/log/log.h"

namespace pp {
namespace {

struct Job {
  std::function<TexturePtr()> work;
  BackgroundPicturePtr picture;
};

// One thread for the whole process; it drains its queue and sleeps while the queue is empty.
// At exit the destructor lets it finish the job in hand and drops the rest (their pictures
// stay not done, and nobody is left to look at them).
class PictureWorker {
 public:
  PictureWorker() : thread_([this] { Run(); }) {}
  ~PictureWorker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void Push(Job job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
      ++pending_;
    }
    wake_.notify_one();
  }

  size_t pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      TexturePtr picture;
      // Nobody but this queue holds the job any more: nobody would look at its picture.
      const bool wanted = job.picture.use_count() > 1;
      try {
        if (wanted) picture = job.work();
      } catch (const std::exception& e) {
        Log(std::string("image: a background picture failed: ") + e.what());
      }
      job.picture->Finish(std::move(picture));
      std::lock_guard lock(mutex_);
      --pending_;
    }
  }

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  size_t pending_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

PictureWorker& Worker() {
  static PictureWorker worker;
  return worker;
}

}  // namespace

BackgroundPicturePtr MakePictureInBackground(std::function<TexturePtr()> work) {
  auto picture = std::make_shared<BackgroundPicture>();
  Worker().Push({std::move(work), picture});
  return picture;
}

size_t PendingBackgroundPictures() {
  return Worker().pending();
}

}  // namespace pp
