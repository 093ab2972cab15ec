#pragma once
// The objects of a world that carry one of a few tags, in scene order, active or not. A program
// that looks at them every frame never walks the whole scene: when objects have joined or left
// it, those that left are dropped and only the newcomers (the end of the scene's list, which is
// in creation order) are looked at. Tags are given when an object is made, never later.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace pp {

class GameObject;
class World;

class TaggedObjects {
 public:
  explicit TaggedObjects(std::vector<std::string> tags);

  // The objects of `world` that carry one of the tags; valid until an object joins or leaves.
  const std::vector<GameObject*>& In(const World& world);

 private:
  bool Wanted(const GameObject& o) const;

  std::vector<std::string> tags_;
  std::vector<Ref<GameObject>> kept_;  // what was found, read as empty once an object has left
  std::vector<GameObject*> found_;     // the same, all present
  const World* world_ = nullptr;
  uint64_t version_ = 0;   // the world's objectsVersion() when found_ was filled
  uint64_t seenUpTo_ = 0;  // objects of a lower creation order have been looked at
};

}  // namespace pp
