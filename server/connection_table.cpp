/*
 * Tracks each open connection as a slot in one of two lists, waiting or busy, under a single
 * mutex. Open adds a slot as waiting, Busy and Idle move it back and forth, and Close removes and
 * frees it. Eviction only shuts the socket down and marks the slot, which stays listed until its
 * owner calls Close, so the pointer remains valid for the owner.
 */
#include "server/connection_table.h"

#include <sys/socket.h>

#include <string_view>

namespace pp {
namespace {

// Content-Length has to match the body, "Error: request timeout", which is 22 bytes.
constexpr std::string_view kTimedOut =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Type: text/plain; "
    "charset=utf-8\r\nContent-Length: 22\r\n\r\nError: request timeout";

}  // namespace

ConnectionTable::ConnectionTable(std::size_t maxConnections, std::size_t maxPerAddress)
    : maxConnections_(maxConnections), maxPerAddress_(maxPerAddress) {}

ConnectionTable::~ConnectionTable() {
  for (Slot* slot : waiting_) delete slot;
  for (Slot* slot : busy_) delete slot;
}

ConnectionTable::Slot* ConnectionTable::Open(int fd, const std::string& clientKey,
                                             Clock::time_point now) {
  auto* slot = new Slot{fd, clientKey, now, false, false, false, {}};
  std::lock_guard lock(mutex_);
  if (live_ >= maxConnections_) {
    Slot* oldest = nullptr;
    for (Slot* candidate : waiting_) {
      if (!candidate->expired) {
        oldest = candidate;
        break;
      }
    }
    if (oldest) {
      Evict(oldest);
    } else {
      slot->refused = true;
    }
  }
  if (!clientKey.empty()) {
    std::size_t& fromAddress = perAddress_[clientKey];
    if (maxPerAddress_ > 0 && fromAddress >= maxPerAddress_) slot->refused = true;
    // A refused connection is counted as well, because Close takes one off for every slot with a
    // key.
    ++fromAddress;
  }
  ++live_;
  slot->order = waiting_.insert(waiting_.end(), slot);
  return slot;
}

void ConnectionTable::Close(Slot* slot) {
  {
    std::lock_guard lock(mutex_);
    (slot->busy ? busy_ : waiting_).erase(slot->order);
    // Evict already took an expired slot out of the count.
    if (!slot->expired) --live_;
    if (auto it = perAddress_.find(slot->clientKey); it != perAddress_.end() && --it->second == 0) {
      perAddress_.erase(it);
    }
  }
  delete slot;
}

bool ConnectionTable::Busy(Slot* slot) {
  std::lock_guard lock(mutex_);
  if (slot->expired) return false;
  if (!slot->busy) {
    // splice moves the node without invalidating slot->order, which Close later uses to erase it.
    busy_.splice(busy_.end(), waiting_, slot->order);
    slot->busy = true;
  }
  return true;
}

void ConnectionTable::Idle(Slot* slot, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (slot->busy) {
    waiting_.splice(waiting_.end(), busy_, slot->order);
    slot->busy = false;
  } else {
    waiting_.splice(waiting_.end(), waiting_, slot->order);
  }
  slot->waitingSince = now;
  slot->refused = false;
}

std::size_t ConnectionTable::Expire(Clock::time_point now, Clock::duration deadline) {
  std::lock_guard lock(mutex_);
  std::size_t expired = 0;
  for (Slot* slot : waiting_) {
    // Slots join at the back as their wait begins, so the first one within the deadline ends the
    // search.
    if (now - slot->waitingSince <= deadline) break;
    if (slot->expired) continue;
    // The socket is not busy, so libmicrohttpd writes nothing to it meanwhile.
    send(slot->fd, kTimedOut.data(), kTimedOut.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    Evict(slot);
    ++expired;
  }
  return expired;
}

std::size_t ConnectionTable::size() const {
  std::lock_guard lock(mutex_);
  return live_;
}

void ConnectionTable::Evict(Slot* slot) {
  // Its owner sees the end of the stream and closes the connection, calling Close().
  shutdown(slot->fd, SHUT_RDWR);
  slot->expired = true;
  --live_;
}

}  // namespace pp
