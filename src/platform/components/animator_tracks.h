#pragma once
// The curves of an animator controller bound to what they animate under one animated object.
// Binding resolves each curve's path and property name once; applying a value is then a direct
// write. A binding holds plain pointers into the hierarchy, so it stands only while the world's
// hierarchy version is the one it was bound at (every change of a parent link or a component
// list moves the version on, before anything is freed).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace pp {

class AnimatorController;
class Component;
class GameObject;
class Tintable;
struct CurveBinding;
struct FieldInfo;

class AnimatorTracks {
 public:
  bool BoundTo(const AnimatorController& controller, uint64_t version) const {
    return controller_ == &controller && version_ == version;
  }
  // Resolves every track of `controller` against the subtree of `root`. Paths name children
  // by name, a part at a time ("" is the root itself; of two children with one name the later
  // wins). Properties: "active"; "localPosition.x", "localScale.y", "localEulerAngles.z" and so
  // on; "color.r" .. "color.a" on every tintable component of the target; any other name a
  // number field of the target's first component that has it ("Type.field" limits the search
  // to components of that type). A path or property that finds nothing binds a track that
  // does nothing, as does a field that refuses a number (logged once, when it first does).
  void Bind(GameObject& root, const AnimatorController& controller, uint64_t version);
  void Apply(size_t track, float value);
  // Unbound, keeping the lists' capacity for the next Bind.
  void Renew();

 private:
  enum class Kind : uint8_t { None, Active, Number, Color, Field };
  struct Track {
    Kind kind = Kind::None;
    int channel = -1;                     // Color: 0..3 for r, g, b, a; -1 for none
    GameObject* object = nullptr;         // Active
    float* number = nullptr;              // Number: an axis of a transform vector
    size_t firstTint = 0, tintCount = 0;  // Color: a range of tints_
    Component* component = nullptr;       // Field
    const FieldInfo* field = nullptr;     // Field
  };
  Track Resolve(GameObject& root, const CurveBinding& binding);
  bool Refused(const Component& c, const FieldInfo& f) const;

  const AnimatorController* controller_ = nullptr;
  uint64_t version_ = 0;
  std::vector<Track> tracks_;
  std::vector<Tintable*> tints_;
  std::vector<std::pair<ObjectSlot, const FieldInfo*>> refused_;  // fields that threw
};

}  // namespace pp
