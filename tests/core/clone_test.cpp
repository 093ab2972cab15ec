/*
 * Checks what a copied object keeps, what it redirects and what it must not inherit. The tests
 * fill Probe components with values and references, copy them through World::Instantiate and
 * compare the copy with its source. Destroying takes effect in World::Step, so the tests step the
 * world before they look at emptied references or expect a destroyed copy to be used again. The
 * order of life-cycle calls is read from the journal that all probes share.
 */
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
  // One item lies inside the copied subtree and one outside, so the list shows that each item is
  // redirected or kept on its own.
  rp->targets = {child, outside};
  cp->target = outside;  // outside: kept
  world.Activate(outside);
  world.Activate(root);
  // Moves the original after activation, so that a copy which kept this position instead of the
  // one passed to Instantiate would be noticed.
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
  // The copy's root is placed at y = -2.5 and the child keeps its local y of 2, which gives -0.5
  // in the world.
  EXPECT_FLOAT_EQ(copyChild->transform().position().y, -0.5f);
}

TEST(CloneTest, DestroyedReferenceReadsEmptyAndSlotReuseDoesNotRevive) {
  World world;
  GameObject* a = world.CreateObject("a");
  world.Activate(a);
  Ref<GameObject> ref = a;
  world.Destroy(a);
  // Destroy only marks the object. The reference reads empty once this frame has ended.
  world.Step(0.02f);
  EXPECT_FALSE(ref);
  GameObject* b = world.CreateObject("b");  // may take the freed slot
  world.Activate(b);
  // Checked again now that a new object may sit in the same slot: the reference must tell the two
  // apart by more than their place.
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

// Destroyed copies are kept and reused for later copies: a reused copy must be what a new one
// would be, under a new identity.
class CopyReuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Placed under the template root, the source doesn't run itself, so the journal holds the
    // entries of copies only.
    tpl = world.CreateObject("tpl", world.templateRoot());
    GameObject* child = world.CreateObject("child", tpl);
    child->tag = "Fruits";
    child->transform().localPosition = {0, 1, 0};
    auto* rp = tpl->AddComponent<Probe>();
    rp->label = "root";
    rp->count = 3;
    rp->target = child;
    child->AddComponent<Probe>()->label = "child";
  }

  // Instantiates the template and runs a frame, returning what the copy's life cycle recorded.
  std::vector<std::string> Spawn(GameObject*& copy) {
    // Cleared first, so the returned list covers this copy alone: its creation inside Instantiate,
    // then its start and first update inside Step.
    Journal().clear();
    copy = world.Instantiate(*tpl, {5, 0, 0}, {});
    world.Step(0.02f);
    return Journal();
  }

  World world;
  GameObject* tpl = nullptr;
};

TEST_F(CopyReuseTest, AReusedCopyStartsOverAsANewCopyWithFieldsOfTheOriginal) {
  GameObject* first = nullptr;
  const std::vector<std::string> fresh = Spawn(first);
  GameObject* firstChild = first->transform().GetChild(0)->gameObject();
  auto* probe = first->GetComponent<Probe>();
  // Changes a number, a text, a tag and a position, on root and child, so that anything carried
  // over into the reused copy shows up below.
  probe->count = 99;
  probe->label = "changed";
  firstChild->tag = "Cut";
  firstChild->transform().localPosition = {7, 7, 0};
  world.Step(0.02f);
  ASSERT_GT(probe->updates(), 0);
  // Taken while the first copy lives. They must stay empty later, even though the same addresses
  // are in use again.
  Ref<GameObject> oldRoot = first, oldChild = firstChild;
  Ref<Probe> oldProbe = probe;
  world.Destroy(first);
  world.Step(0.02f);

  GameObject* second = nullptr;
  const std::vector<std::string> reused = Spawn(second);
  // Equal addresses prove that the object was reused. The checks after this would mean little for
  // a newly allocated copy, so the test stops here otherwise.
  ASSERT_EQ(second, first) << "the destroyed copy was not reused";
  EXPECT_FALSE(oldRoot);
  EXPECT_FALSE(oldChild);
  EXPECT_FALSE(oldProbe);
  EXPECT_EQ(reused, fresh);
  GameObject* child = second->transform().GetChild(0)->gameObject();
  auto* p = second->GetComponent<Probe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->label, "root");
  EXPECT_EQ(p->target.get(), child);
  // The first copy had already counted several updates, so a 1 means that the counter started
  // over.
  EXPECT_EQ(p->updates(), 1);  // this frame's only
  EXPECT_EQ(child->tag, "Fruits");
  EXPECT_FLOAT_EQ(child->transform().position().y, 1);
  EXPECT_FLOAT_EQ(second->transform().position().x, 5);
  // Lookup by name must find the reused child, so it has to be listed in the world again after its
  // destruction.
  EXPECT_EQ(world.Find("child"), child);
}

TEST_F(CopyReuseTest, KeptObjectsServeOnlyObjectsWithComponentsOfTheSameClasses) {
  GameObject* first = nullptr;
  Spawn(first);
  world.Destroy(first);
  world.Step(0.02f);
  // The same objects in another arrangement: the probe sits on the child only.
  GameObject* other = world.CreateObject("other", world.templateRoot());
  // Root and child match the kept copy in shape, but the kept root carries a probe and this one
  // doesn't. Reuse by shape alone would leave a stray component on the new root.
  GameObject* inner = world.CreateObject("inner", other);
  inner->AddComponent<Probe>()->label = "inner";

  GameObject* copy = world.Instantiate(*other);
  world.Step(0.02f);
  ASSERT_EQ(copy->transform().childCount(), 1);
  EXPECT_EQ(copy->components().size(), 0u);
  GameObject* copyInner = copy->transform().GetChild(0)->gameObject();
  ASSERT_EQ(copyInner->components().size(), 1u);
  EXPECT_EQ(copyInner->GetComponent<Probe>()->label, "inner");
  EXPECT_EQ(copyInner->transform().childCount(), 0);
}

}  // namespace
}  // namespace pp::test
