#pragma once
// An HTTP server on 127.0.0.1 for tests and benchmarks: a free port, its own threads, and named
// gates that hold answers until the caller opens them.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace pp::test {

class Gates {
 public:
  void Open(const std::string& name) {
    {
      std::lock_guard lock(mu_);
      open_.insert(name);
    }
    cv_.notify_all();
  }
  void OpenAll() {
    {
      std::lock_guard lock(mu_);
      allOpen_ = true;
    }
    cv_.notify_all();
  }
  // Blocks until `name` (or every gate) is open, or `limit` has passed; true when opened.
  bool Wait(const std::string& name, std::chrono::milliseconds limit) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, limit, [&] { return allOpen_ || open_.count(name) > 0; });
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::set<std::string> open_;
  bool allOpen_ = false;
};

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
    server_.set_tcp_nodelay(true);
  }
  ~LoopbackServer() {
    gates_.OpenAll();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  // Add routes here before Start().
  httplib::Server& routes() { return server_; }
  Gates& gates() { return gates_; }

  // Binds a free loopback port and serves until destroyed.
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ < 0) throw std::runtime_error("no free loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  Gates gates_;
  std::thread thread_;
  int port_ = -1;
};

}  // namespace pp::test
