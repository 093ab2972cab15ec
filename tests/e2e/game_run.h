#pragma once
// Runs the game binary headless with a driver script and collects what the script read.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pp::e2e {

struct GameRun {
  int exitCode = -1;
  std::vector<nlohmann::json> lines;  // one per command that reports
  std::string err;

  // The value of the n-th "get" of `expr` (0 = the first).
  nlohmann::json Value(const std::string& expr, int n = 0) const;
  // What every "count" reported, in order.
  std::vector<int> Counts() const;
};

// A data folder for one test, removed when it ends.
class DataDir {
 public:
  DataDir();
  ~DataDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `pulp-parade --headless --seed SEED --data-dir DIR OPTIONS --script FILE`.
GameRun RunGame(const DataDir& data, const std::string& script, const std::string& options = "",
                int seed = 1);

// The service calls the run recorded, one JSON object per line of services.jsonl.
std::vector<nlohmann::json> ServiceCalls(const DataDir& data);

}  // namespace pp::e2e
