#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pp {

// The open connections of the HTTP layer, for the limits it cannot leave to libmicrohttpd: when
// the server is full a new connection closes the one that has waited longest for its next
// request (idle, or trickling it in) instead of being refused; a connection over the per-address
// limit, or one arriving while every other is busy, is marked refused so that its request gets
// 503; and a request that has not fully arrived within the deadline is answered 408 and closed.
// Thread-safe. Sockets are shut down here, never closed: their owner closes them after Close().
class ConnectionTable {
 public:
  using Clock = std::chrono::steady_clock;

  struct Slot {
    int fd = -1;
    std::string clientKey;
    Clock::time_point waitingSince;  // opened, or its last answer went out
    bool busy = false;               // a request is with the handler or being answered
    bool refused = false;            // the request on it is to be answered 503
    bool expired = false;            // answered 408 here; nothing more is read from it
    std::list<Slot*>::iterator order;
  };

  ConnectionTable(std::size_t maxConnections, std::size_t maxPerAddress);
  ~ConnectionTable();
  ConnectionTable(const ConnectionTable&) = delete;
  ConnectionTable& operator=(const ConnectionTable&) = delete;

  // A new connection; an empty `clientKey` (a trusted proxy's) is under no per-address limit.
  // When the table is full, the longest-waiting connection that is not busy is
  // shut down to make room; when none is, or its address holds its limit, the new one is refused.
  Slot* Open(int fd, const std::string& clientKey, Clock::time_point now);
  // The connection's owner is about to close its socket.
  void Close(Slot* slot);

  // A request is handed on or answered early: no deadline, never evicted. False when the
  // connection already expired (its socket is shut down; the request must not run).
  bool Busy(Slot* slot);
  // Its answer went out: it waits for its next request from `now`.
  void Idle(Slot* slot, Clock::time_point now);

  // Answers 408 and shuts down every connection that has waited more than `deadline` without a
  // full request. Returns how many.
  std::size_t Expire(Clock::time_point now, Clock::duration deadline);

  std::size_t size() const;

 private:
  void Evict(Slot* slot);

  const std::size_t maxConnections_;
  const std::size_t maxPerAddress_;
  mutable std::mutex mutex_;
  std::size_t live_ = 0;      // open and not shut down here
  std::list<Slot*> waiting_;  // not busy, longest waiting first
  std::list<Slot*> busy_;
  std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace pp
