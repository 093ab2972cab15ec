#include "platform/device/url_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/log/log.h"

extern char** environ;

namespace pp {

// Spawns the handler with writable copies of its arguments, as argv takes non-const pointers.
bool LaunchSystemUrlHandler(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns its error code rather than setting errno.
  int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log("OpenURL: cannot start xdg-open: " + std::string(std::strerror(error)));
    return false;
  }
  // The pid is captured by value because this function returns before the child ends.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace pp
