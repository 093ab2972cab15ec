#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/time/time.h"
#include "probe_component.h"

namespace pp::test {
namespace {

TEST(CloneTest, CopiesSubtreeFieldsAndRepointsInnerReferences) {
  Time::Reset();
  World world;
  GameObject* outside = world.CreateObject("outside");
  GameObject* root = world.CreateObject("root");
  GameObject* child = world.CreateObject("child", root);
  child->tag = "Fruits";
  child->transform().localPosition = {1, 2, 0};
  auto* rp = root->AddComponent<Probe>();
  auto* cp = child->AddComponent<Probe>();
  rp->label = "root";
  rp->count = 7;
  rp->target = child;  // inside: re-pointed
  rp->buddy = cp;      // inside component: re-pointed
  rp->targets = {child, outside};
  cp->target = outside;  // outside: kept
  world.Activate(outside);
  world.Activate(root);
  root->transform().localPosition = {10, 0, 0};

  GameObject* copy = world.Instantiate(*root, {0, -2.5f, 0}, {});
  ASSERT_EQ(copy->transform().childCount(), 1);
  GameObject* copyChild = copy->transform().GetChild(0)->gameObject();
  auto* crp = copy->GetComponent<Probe>();
  auto* ccp = copyChild->GetComponent<Probe>();
  EXPECT_EQ(crp->count, 7);
  EXPECT_EQ(crp->label, "root");
  EXPECT_EQ(copyChild->tag, "Fruits");
  EXPECT_EQ(crp->target.get(), copyChild);
  EXPECT_EQ(crp->buddy.get(), ccp);
  EXPECT_EQ(crp->targets[0].get(), copyChild);
  EXPECT_EQ(crp->targets[1].get(), outside);
  EXPECT_EQ(ccp->target.get(), outside);
  EXPECT_EQ(rp->target.get(), child);  // the original is untouched
  EXPECT_FLOAT_EQ(copyChild->transform().position().y, -0.5f);
}

TEST(CloneTest, DestroyedReferenceReadsEmptyAndSlotReuseDoesNotRevive) {
  World world;
  GameObject* a = world.CreateObject("a");
  world.Activate(a);
  Ref<GameObject> ref = a;
  world.Destroy(a);
  world.Step(0.02f);
  EXPECT_FALSE(ref);
  GameObject* b = world.CreateObject("b");  // may take the freed slot
  world.Activate(b);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace pp::test
