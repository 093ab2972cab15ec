#pragma once
// Starts the system's handler for an address: `xdg-open URL` through posix_spawnp with an
// argument array, never a shell, so nothing in the address is interpreted. The child is reaped
// by a detached thread; the call does not wait for it.
#include <string>

namespace pp {

// Returns false, with a log line, when the handler cannot be started.
bool LaunchSystemUrlHandler(const std::string& url);

}  // namespace pp
