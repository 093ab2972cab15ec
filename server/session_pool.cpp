/*
 * Hands out the most recently returned session, or builds one when none is idle, and takes it back
 * when its lease ends.
 */
#include "server/session_pool.h"

namespace pp {

SessionPool::Lease SessionPool::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto session = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(session));
    }
  }
  // Runs without the mutex, so a slow connect holds up no other thread.
  return Lease(*this, factory_());
}

void SessionPool::Return(std::unique_ptr<SqlSession> session) {
  if (!session || session->Broken()) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(session));
}

}  // namespace pp
