// Pictures made on the background thread: results reach the main thread, a failure is a null
// picture, and work nobody waits for any more is skipped.
#include "platform/image/background_picture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pp {
namespace {

bool WaitDone(const BackgroundPicturePtr& job) {
  for (int i = 0; i < 5000 && !job->done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return job->done();
}

TEST(BackgroundPictureTest, TheMadePictureOrNullForAFailureReachesTheCaller) {
  const BackgroundPicturePtr made =
      MakePictureInBackground([] { return std::make_shared<Texture>(3, 2); });
  const BackgroundPicturePtr failed = MakePictureInBackground([] { return TexturePtr(); });
  const BackgroundPicturePtr threw =
      MakePictureInBackground([]() -> TexturePtr { throw std::runtime_error("broken"); });
  ASSERT_TRUE(WaitDone(made) && WaitDone(failed) && WaitDone(threw));
  ASSERT_TRUE(made->result());
  EXPECT_EQ(made->result()->width(), 3);
  EXPECT_EQ(failed->result(), nullptr);
  EXPECT_EQ(threw->result(), nullptr);
}

TEST(BackgroundPictureTest, WorkWhosePictureNobodyHoldsIsSkipped) {
  std::mutex mutex;
  std::condition_variable cv;
  bool release = false;
  // Holds the thread so that the next job is still queued when it is dropped.
  const BackgroundPicturePtr blocker = MakePictureInBackground([&] {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return release; });
    return TexturePtr();
  });
  std::atomic<bool> ran = false;
  MakePictureInBackground([&] {
    ran = true;
    return TexturePtr();
  });  // dropped at once
  const BackgroundPicturePtr kept =
      MakePictureInBackground([] { return std::make_shared<Texture>(1, 1); });
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  cv.notify_all();
  ASSERT_TRUE(WaitDone(kept));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(kept->result());
  for (int i = 0; i < 5000 && PendingBackgroundPictures() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(PendingBackgroundPictures(), 0u);
}

}  // namespace
}  // namespace pp
