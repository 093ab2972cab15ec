#include "server_process.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace pp::test {
namespace {

pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& stderrPath,
            int stdoutFd = -1) {
  std::vector<char*> argv;
  std::string binary = PP_SCORES_BIN;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A test process that dies (a sanitizer halting it) takes its servers with it, so none is
    // left holding the test's output open.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!stderrPath.empty()) {
      if (!std::freopen(stderrPath.c_str(), "a", stderr)) _exit(126);
    }
    if (stdoutFd >= 0 && dup2(stdoutFd, STDOUT_FILENO) < 0) _exit(126);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  if (pid < 0) throw std::runtime_error("fork failed");
  return pid;
}

int WaitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by SIGKILL, signal 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ServerProcess::ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> args)
    : stderrPath_(dataDir.parent_path() / (dataDir.filename().string() + ".stderr")) {
  std::filesystem::create_directories(dataDir);
  const auto portFile = dataDir.parent_path() / (dataDir.filename().string() + ".port");
  std::filesystem::remove(portFile);
  std::vector<std::string> all = {"--port-file", portFile.string(), "--data-dir", dataDir.string()};
  if (std::find(args.begin(), args.end(), "--listen") == args.end())
    all.insert(all.begin(), {"--listen", "127.0.0.1:0"});
  all.insert(all.end(), args.begin(), args.end());
  pid_ = Spawn(all, stderrPath_);
  // Start-up is waited for, never timed: the port file appears once the socket is bound.
  for (int i = 0; i < 3000 && port_ == 0; ++i) {
    std::ifstream in(portFile);
    if (!(in >> port_)) {
      port_ = 0;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error("pulp-scores exited at start:\n" + ErrorOutput());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (port_ == 0) throw std::runtime_error("pulp-scores did not start:\n" + ErrorOutput());
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    WaitStatus(pid_);
  }
}

void ServerProcess::Signal(int signal) const {
  kill(pid_, signal);
}

int ServerProcess::Wait() {
  const int status = WaitStatus(pid_);
  pid_ = -1;
  return status;
}

std::string ServerProcess::ErrorOutput() const {
  return ReadFile(stderrPath_);
}

httplib::Result ServerProcess::Post(const std::string& endpoint,
                                    const httplib::Params& form) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(30);
  return client.Post(kApi + endpoint, form);
}

std::string ServerProcess::Ask(const std::string& endpoint, const httplib::Params& form) const {
  const auto result = Post(endpoint, form);
  EXPECT_TRUE(result) << endpoint << " failed: " << httplib::to_string(result.error());
  // An answer with an HTTP error status still counts as a result, so its body is returned.
  return result ? result->body : std::string();
}

httplib::Result ServerProcess::Get(const std::string& path) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(30);
  return client.Get(path);
}

int RunScoresCommand(const std::vector<std::string>& args) {
  return WaitStatus(Spawn(args, {}));
}

int RunScoresCommand(const std::vector<std::string>& args, std::string& output) {
  char path[] = "/tmp/pp-scores-output-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  unlink(path);
  const int status = WaitStatus(Spawn(args, {}, fd));
  output.clear();
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(fd);
  return status;
}

httplib::Params PostForm(const std::string& id, int score, const std::string& token) {
  httplib::Params form = {{"idDevice", id},
                          {"name", "N"},
                          {"score", std::to_string(score)},
                          {"weapon", "0"},
                          {"indexAvatar", "0"}};
  if (!token.empty()) form.emplace("token", token);
  return form;
}

}  // namespace pp::test
