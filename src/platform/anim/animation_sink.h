#pragma once
// Receives what an AnimatorRuntime produces in one update. The scene side implements it: it
// resolves paths and property names against the animated object and calls operations by name.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pp {

class IAnimationSink {
 public:
  virtual ~IAnimationSink() = default;
  // `path` is relative to the animated object ("" for itself).
  virtual void SetProperty(const std::string& path, const std::string& property, float value) = 0;
  // `arg` is null when the event passes no argument.
  virtual void FireEvent(const std::string& functionName, const nlohmann::json& arg) = 0;
};

}  // namespace pp
