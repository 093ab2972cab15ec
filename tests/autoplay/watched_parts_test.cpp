// The bot keeps the components it reads on the objects it watches between frames: they must
// always be what GetComponent and a walk up the parents would find, as components come and go
// and objects move between parents.
#include "autoplay/watched_parts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/components/collider_2d.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/world.h"

namespace pp {
namespace {

// One cache lives through a whole test, so each later answer comes from a cache that earlier calls
// have already filled, which is where a part kept too long would show.
class WatchedPartsTest : public ::testing::Test {
 protected:
  GameObject* Make(const char* name, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    world.Activate(o);
    return o;
  }
  // What looking each part up afresh finds.
  static void ExpectFresh(const WatchedParts& p, const char* after) {
    // Pointers are compared, not contents, so a part that was replaced by an equal one of the same
    // type still counts as stale.
    const GameObject& o = *p.object;
    EXPECT_EQ(p.body, o.GetComponent<Rigidbody2D>()) << after;
    EXPECT_EQ(p.picture, o.GetComponent<SpriteRenderer>()) << after;
    EXPECT_EQ(p.collider, o.GetComponent<Collider2D>()) << after;
    EXPECT_EQ(p.circle, o.GetComponent<CircleCollider2D>()) << after;
    EXPECT_EQ(p.box, o.GetComponent<BoxCollider2D>()) << after;
    std::vector<Rigidbody2D*> hinged;
    // The walk starts at the parent, so a hinge on the object itself doesn't count, and the
    // nearest ancestor comes first. An ancestor needs both a body and a hinge to be listed.
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
      auto* rb = t->gameObject()->GetComponent<Rigidbody2D>();
      if (rb && t->gameObject()->GetComponent<HingeJoint2D>()) hinged.push_back(rb);
    }
    EXPECT_EQ(p.hinged, hinged) << after;
  }

  World world;
  WatchedPartsCache cache;
};

TEST_F(WatchedPartsTest, StayWhatALookUpFindsAsComponentsAndParentsChange) {
  GameObject* wheel = Make("wheel");
  wheel->AddComponent<Rigidbody2D>();
  wheel->AddComponent<HingeJoint2D>();
  GameObject* hub = Make("hub", wheel);
  GameObject* apple = Make("apple", hub);
  apple->AddComponent<SpriteRenderer>();
  auto* circle = apple->AddComponent<CircleCollider2D>();
  GameObject* knife = Make("knife");
  knife->AddComponent<Rigidbody2D>();
  knife->AddComponent<BoxCollider2D>();
  const std::vector<GameObject*> watched{apple, knife};

  // The changes add up: each step starts from the scene the one before left. The first changes
  // nothing and fills the cache.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing", [] {}},
      {"a second collider added", [&] { apple->AddComponent<BoxCollider2D>(); }},
      {"the first collider removed", [&] { world.Destroy(circle); }},
      {"the hub given a hinged body",
       [&] {
         // The hub sits between apple and wheel, so the apple's hinged list grows from {wheel} to
         // {hub, wheel}.
         hub->AddComponent<Rigidbody2D>();
         hub->AddComponent<HingeJoint2D>();
       }},
      {"the fruit moved off the wheel", [&] { apple->transform().SetParent(nullptr); }},
      {"the knife put on the wheel", [&] { knife->transform().SetParent(&wheel->transform()); }},
      {"the wheel's hinge removed", [&] { world.Destroy(wheel->GetComponent<HingeJoint2D>()); }},
  };
  for (const Step& s : steps) {
    s.change();
    world.Step(1.0f / 60);
    const std::span<const WatchedParts> parts = cache.Of(world, watched);
    // Parts are matched to watched objects by index, so a differing count has to end the test
    // before the loop.
    ASSERT_EQ(parts.size(), watched.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].object, watched[i]);
      ExpectFresh(parts[i], s.what);
    }
  }
}

}  // namespace
}  // namespace pp
