#pragma once
// An animator controller asset: parameters, the states of layer 0 with their clips, the default
// state and the transitions between states. Immutable once loaded; AnimatorRuntime plays it.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pp {

struct AnimationClip;

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Int;
  float defaultValue = 0;  // 0 or 1 for bools and triggers
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

// If: a trigger is set or a bool is true. IfNot: a bool is false. The comparisons hold for
// ints (against the threshold rounded to the nearest whole number) and, except Equals and
// NotEqual, for floats.
struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters()
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null for a state that animates nothing
  float speed = 1;                            // never negative
  bool loop = false;
  // The curves of every state are numbered across the controller: this state's clip curve i
  // is track firstTrack + i, below trackCount(). A player binds each track once.
  size_t firstTrack = 0;
};

inline constexpr int kAnyState = -1;

// Instant: the target state starts from its beginning in the update that takes the transition.
struct AnimatorTransition {
  int from = kAnyState;  // a state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  std::optional<float> exitTime;              // normalized time the source state must reach
  bool canTransitionToSelf = true;            // for kAnyState: may restart the current state
};

class AnimatorController {
 public:
  // Finds clips that a state names but the file does not hold; may return null.
  using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(const std::string&)>;

  // Reads the format of docs/anim-format.md. `source` names the asset in log lines. On
  // malformed input it logs one line naming the fault and returns null.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                            std::string_view source,
                                                            const ClipResolver& resolver = {});
  static std::shared_ptr<const AnimatorController> LoadFile(const std::filesystem::path& path,
                                                            const ClipResolver& resolver = {});

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  size_t trackCount() const { return trackCount_; }

  // Index of the parameter or state with that name, or -1.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

 private:
  friend class AnimatorControllerReader;
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
  size_t trackCount_ = 0;
};

}  // namespace pp
