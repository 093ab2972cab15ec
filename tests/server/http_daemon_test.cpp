// The HTTP layer on its own: answers that come from another thread, at once or later.
#include "server/http_daemon.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace pp {
namespace {

// Answers every request from a thread of its own, as the post batcher does: a failing store
// answers within microseconds, often before the request thread has parked the connection.
class OtherThreadHandler : public HttpHandler {
 public:
  OtherThreadHandler() : thread_([this] { Run(); }) {}
  ~OtherThreadHandler() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void Handle(const HttpRequest& request, HttpReply reply) override {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({request.path, std::move(reply)});
    }
    wake_.notify_one();
  }
  void Started() override {}
  void Finished(const HttpRequest&, bool, int, std::size_t, double) override {}

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      auto [path, reply] = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      reply({503, "text/plain; charset=utf-8", "Error: " + path, {}});
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, HttpReply>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

TEST(HttpDaemon, AnswersFromAnotherThreadReachEveryClientHoweverSoonTheyCome) {
  OtherThreadHandler handler;
  HttpDaemon daemon(HttpLimits{}, handler);
  std::string error;
  const int port = daemon.Start("127.0.0.1", 0, error);
  ASSERT_GT(port, 0) << error;
  std::atomic<int> wrong = 0;
  std::vector<std::thread> clients;
  for (int c = 0; c < 4; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      for (int i = 0; i < 500; ++i) {
        const std::string path =
            std::string("/c").append(std::to_string(c)).append("/").append(std::to_string(i));
        const auto result = client.Post(path, "x", "text/plain");
        if (!result || result->status != 503 || result->body != "Error: " + path) ++wrong;
      }
    });
  }
  for (std::thread& client : clients) client.join();
  daemon.Stop(std::chrono::seconds(1));
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace pp
