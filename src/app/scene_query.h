#pragma once
// Reads and writes the scene by the driver's expressions (see script_driver.h).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace pp {

class Object;
class World;
class Button;

struct QueryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SceneQuery {
 public:
  explicit SceneQuery(World& world) : world_(world) {}

  nlohmann::json Get(const std::string& expr) const;
  void Set(const std::string& expr, const nlohmann::json& value) const;
  nlohmann::json Call(const std::string& target, const std::vector<nlohmann::json>& args) const;
  int Count(const std::string& type) const;
  // The object or component an expression names (for click).
  Object* Resolve(const std::string& expr) const;
  // The one active, interactable button whose click runs TYPE.OPERATION; none or several is an
  // error naming them.
  Button* BoundButton(const std::string& typeName, const std::string& op) const;

 private:
  Object* Root(const std::vector<std::string>& parts, size_t& used) const;
  // Follows properties from `start`; returns the value of the last one, or the object reached.
  // With `followLast`, a reference at the end of the path is followed to what it names.
  nlohmann::json Walk(Object* start, const std::vector<std::string>& parts, size_t from,
                      Object** reached, bool followLast = false) const;
  World& world_;
};

// Parses a script argument: JSON when it is JSON, otherwise the text itself.
nlohmann::json ParseArgument(const std::string& text);

}  // namespace pp
