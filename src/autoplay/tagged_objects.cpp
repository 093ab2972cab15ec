/*
 * Answers from found_ while the world and its objectsVersion stand; otherwise In drops departed
 * objects from kept_, adds wanted ones from the list's tail and rebuilds found_ from kept_.
 */
#include "autoplay/tagged_objects.h"

#include <algorithm>
#include <utility>

#include "platform/core/world.h"

namespace pp {

TaggedObjects::TaggedObjects(std::vector<std::string> tags) : tags_(std::move(tags)) {
  kept_.reserve(64);
  found_.reserve(64);
}

bool TaggedObjects::Wanted(const GameObject& o) const {
  return std::find(tags_.begin(), tags_.end(), o.tag) != tags_.end();
}

const std::vector<GameObject*>& TaggedObjects::In(const World& world) {
  if (&world == world_ && world.objectsVersion() == version_) return found_;
  if (&world != world_) {
    kept_.clear();
    seenUpTo_ = 0;
    world_ = &world;
  }
  version_ = world.objectsVersion();
  std::erase_if(kept_, [](const Ref<GameObject>& r) { return !r; });
  // Newcomers are at the end of the list: find where they start, then take them in order.
  const auto& objects = world.objects();
  size_t first = objects.size();
  while (first > 0 && objects[first - 1]->creationOrder() >= seenUpTo_) --first;
  for (size_t i = first; i < objects.size(); ++i)
    if (Wanted(*objects[i])) kept_.emplace_back(objects[i].get());
  // With a last order of 9 this becomes 10, so the next scan stops at object 9. An emptied scene
  // leaves the mark as it was.
  if (!objects.empty()) seenUpTo_ = objects.back()->creationOrder() + 1;
  found_.clear();
  for (const Ref<GameObject>& r : kept_) found_.push_back(r.get());
  return found_;
}

}  // namespace pp
