// The HTTP layer on its own: answers that come from another thread, at once or later.
#include "server/http_daemon.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "raw_connection.h"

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
      queue_.emplace_back(request.path, std::move(reply));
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

// Answers "/slow" 1.5 s later, anything else at once.
class SlowPathHandler : public HttpHandler {
 public:
  ~SlowPathHandler() override {
    for (std::thread& thread : later_) thread.join();
  }
  void Handle(const HttpRequest& request, HttpReply reply) override {
    if (request.path != "/slow") return reply({200, "text/plain", "quick", {}});
    later_.emplace_back([reply = std::move(reply)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      reply({200, "text/plain", "slow", {}});
    });
  }
  void Started() override {}
  void Finished(const HttpRequest&, bool, int, std::size_t, double) override {}

 private:
  std::vector<std::thread> later_;
};

// While the drain waits for an unfinished upload, a kept-alive connection sends one more request.
// Handed on, it would still be parked when the daemon stops, which aborts the process.
TEST(HttpDaemon, ARequestArrivingDuringTheDrainIsAnsweredBeforeTheDaemonStops) {
  SlowPathHandler handler;
  HttpDaemon daemon(HttpLimits{}, handler);
  std::string error;
  const int port = daemon.Start("127.0.0.1", 0, error);
  ASSERT_GT(port, 0) << error;
  test::RawConnection kept(port);
  ASSERT_TRUE(kept.Send("GET /first HTTP/1.1\r\nHost: x\r\n\r\n"));
  bool closed = false;
  ASSERT_NE(kept.ReadWithin(5000, closed).find("quick"), std::string::npos);
  test::RawConnection uploading(port);
  ASSERT_TRUE(uploading.Send("POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nab"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::thread stop([&] { daemon.Stop(std::chrono::milliseconds(0)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(kept.Send("GET /slow HTTP/1.1\r\nHost: x\r\n\r\n"));
  const std::string answer = kept.ReadAll();
  stop.join();
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 503")) << answer;
  EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << answer;
}

}  // namespace
}  // namespace pp
