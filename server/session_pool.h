#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/sql_session.h"

namespace pp {

// Idle database sessions shared by the request threads. A thread leases one session for the span
// of one store operation; a broken session is dropped instead of being returned.
class SessionPool {
 public:
  using Factory = std::function<std::unique_ptr<SqlSession>()>;

  class Lease {
   public:
    Lease(SessionPool& pool, std::unique_ptr<SqlSession> session)
        : pool_(pool), session_(std::move(session)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.Return(std::move(session_)); }
    SqlSession& operator*() const { return *session_; }
    SqlSession* operator->() const { return session_.get(); }

   private:
    SessionPool& pool_;
    std::unique_ptr<SqlSession> session_;
  };

  explicit SessionPool(Factory factory) : factory_(std::move(factory)) {}

  Lease Acquire();
  // A new session of its own, outside the pool.
  std::unique_ptr<SqlSession> Fresh() { return factory_(); }

 private:
  void Return(std::unique_ptr<SqlSession> session);

  Factory factory_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SqlSession>> idle_;
};

}  // namespace pp
