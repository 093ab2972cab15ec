/*
 * Runs the game as a child process inside a test's own temporary folder and turns its output into
 * JSON for assertions. RunGame writes the script, waits for the process and reads back its
 * redirected streams; GameRun then looks values up in the parsed lines. ServiceCalls reads a file
 * under the same folder, so it belongs after a run and before the DataDir goes.
 */
#include "game_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pp::e2e {
namespace fs = std::filesystem;
namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  // A line that is not JSON becomes a discarded value instead of throwing, so the readers below
  // test is_object first.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
  return out;
}

}  // namespace

nlohmann::json GameRun::Value(const std::string& expr, int n) const {
  // n drops only on a match, because && stops at the first false test: n = 1 passes over one
  // reading of expr and returns the next.
  for (const auto& l : lines)
    if (l.is_object() && l.value("get", "") == expr && n-- == 0) return l["value"];
  ADD_FAILURE() << "the script read no value of " << expr;
  return nullptr;
}

std::vector<int> GameRun::Counts() const {
  std::vector<int> out;
  for (const auto& l : lines)
    if (l.is_object() && l.contains("count")) out.push_back(l["value"].get<int>());
  return out;
}

DataDir::DataDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  path_ = fs::temp_directory_path() / ("pp-e2e-" + std::to_string(::getpid()) + "-" +
                                       test->test_suite_name() + "-" + test->name());
  // Every DataDir of one test gets the same path, so constructing another empties the folder.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

DataDir::~DataDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

GameRun RunGame(const DataDir& data, const std::string& script, const std::string& options,
                int seed) {
  const fs::path& dir = data.path();
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // game starts.
  std::ofstream(dir / "script.txt") << script;
  std::string cmd = std::string(PP_GAME_BINARY) + " --headless --seed " + std::to_string(seed) +
                    " --data-dir " + (dir / "data").string() + " " + options + " --script " +
                    (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2> " +
                    (dir / "err.txt").string();
  int status = std::system(cmd.c_str());
  GameRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.lines = JsonLines(ReadAll(dir / "out.txt"));
  run.err = ReadAll(dir / "err.txt");
  return run;
}

std::vector<nlohmann::json> ServiceCalls(const DataDir& data) {
  return JsonLines(ReadAll(data.path() / "data" / "services.jsonl"));
}

}  // namespace pp::e2e
