#pragma once
// Making pictures off the frame: decoding, scaling and cropping run on one background thread in
// the order they were asked for, and the main thread looks at the result once a frame (the
// browser build, with one thread, makes them at once). A picture job touches no scene state;
// what it needs it owns or shares immutably.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/image/texture.h"

namespace pp {

class BackgroundPicture {
 public:
  // True once the work has run (whatever its result).
  bool done() const { return done_.load(std::memory_order_acquire); }
  // The picture made, nullptr when the work failed (it logs why) or has not run yet.
  TexturePtr result() const;

  // Called by the worker.
  void Finish(TexturePtr picture);

 private:
  mutable std::mutex mutex_;
  TexturePtr picture_;
  std::atomic<bool> done_{false};
};

using BackgroundPicturePtr = std::shared_ptr<BackgroundPicture>;

// Queues `work` for the background thread. The work must not throw; an exception is logged and
// counts as a failure. Work whose picture nobody holds any more by its turn is skipped.
BackgroundPicturePtr MakePictureInBackground(std::function<TexturePtr()> work);

// Jobs queued or running now, for tests and benchmarks.
size_t PendingBackgroundPictures();

}  // namespace pp
