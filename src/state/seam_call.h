#pragma once
// A call that goes up the folder order (src/README.md) passes through a named seam: the folder
// that owns the operation installs it when the program starts, and the caller below reaches it
// without including the owner. Calling an operation nobody installed is broken wiring: it logs
// once what is missing and does nothing.
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/wiring_log.h"

namespace pp {

// Runs `op` with `args`, or logs (once) that `seam` has no `what` installed. False then.
template <class... A>
bool CallInstalled(const std::function<void(A...)>& op, std::string_view seam,
                   std::string_view what, std::type_identity_t<A>... args) {
  if (!op) {
    LogMissing(seam, what);
    return false;
  }
  op(args...);
  return true;
}

}  // namespace pp
