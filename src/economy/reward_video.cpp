/*
 * Finds the ads controller by its registered type name and uses its field and operation through
 * the type information, so its header is not needed. Both functions look it up afresh on each call
 * and log when it is absent.
 */
#include "economy/reward_video.h"

#include <nlohmann/json.hpp>

#include "platform/components/engine_services.h"
#include "platform/core/type_info.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/services/services.h"

namespace pp::reward_video {
namespace {

// `type` is filled in even when the scene has no controller, and is null when the name is not
// registered.
Component* Controller(const TypeInfo*& type) {
  type = TypeRegistry::Find("AdController");
  World* world = World::current();
  return type && world ? world->FindFirst(*type) : nullptr;
}

}  // namespace

bool Ready(const Component& who) {
  const TypeInfo* type = nullptr;
  Component* controller = Controller(type);
  Services* outside = EngineServices::Current().outside;
  if (!controller || !outside || !outside->ads) {
    LogMissing(who, "the scene's AdController and the ads service");
    return false;
  }
  if (const FieldInfo* block = type->FindField("blockAds")) {
    Json blocked;
    block->get(*controller, blocked);
    // Only a boolean true blocks; a missing field or a value of another type leaves the decision
    // to whether a video is loaded.
    if (blocked.is_boolean() && blocked.get<bool>()) return false;
  }
  return outside->ads->RewardedVideo().IsLoaded();
}

void Show(const Component& who) {
  const TypeInfo* type = nullptr;
  Component* controller = Controller(type);
  const OpInfo* show = type ? type->FindOp("showRewardVideo") : nullptr;
  if (!controller || !show) {
    LogMissing(who, "the scene's AdController");
    return;
  }
  Json ignored;
  // Called without arguments and its result is dropped. Ready is not consulted here, so callers
  // ask it first.
  show->call(*controller, Json::array(), LoadContext{}, ignored);
}

}  // namespace pp::reward_video
