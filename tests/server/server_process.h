#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_text.h"

namespace pp::test {

// A pulp-scores process on a free loopback port. Its standard error goes to a file beside the
// data; the destructor kills a server that is still running.
class ServerProcess {
 public:
  // `args` are added to --port-file and --listen 127.0.0.1:0 (unless `args` has a --listen of
  // its own); --data-dir is `dataDir`.
  ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> args = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  void Signal(int signal) const;
  // Waits for the process to end; returns its exit status, or 128 + signal number.
  int Wait();
  std::string ErrorOutput() const;

  httplib::Result Post(const std::string& endpoint, const httplib::Params& form) const;
  // The answer body of a form request; fails the test when the request itself fails.
  std::string Ask(const std::string& endpoint, const httplib::Params& form) const;
  httplib::Result Get(const std::string& path) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path stderrPath_;
};

// Runs pulp-scores to completion with `args`; returns its exit status.
int RunScoresCommand(const std::vector<std::string>& args);
// The same, with what it wrote to standard output in `output`.
int RunScoresCommand(const std::vector<std::string>& args, std::string& output);

inline const std::string kApi = "/Harrowmoor/Kestrelpaw/";

// A PostScore form for `id` (name "N", knife and avatar 0), with `token` when one is given.
httplib::Params PostForm(const std::string& id, int score, const std::string& token = "");

}  // namespace pp::test
