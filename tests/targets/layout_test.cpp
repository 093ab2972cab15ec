// Level fruit layout: slot draws by unlock level, bomb odds, the fruit count, the toss chain and
// the pinned children.
#include <map>
#include <string>
#include <vector>

#include "bare_world.h"
#include "platform/components/animator.h"
#include "targets/fruit_generator.h"
#include "targets/random_fruits.h"
#include "targets/store_pos.h"
#include "targets/toss_controller.h"

namespace pp {
namespace {

// Fruit and bomb templates sit under an inactive shelf; the tests put them in the Modules lists,
// spawn slots and tally by name what the slots drew.
class LayoutTest : public BareWorldTest {
 protected:
  void SetUp() override {
    BareWorldTest::SetUp();
    shelf = Make("Shelf");
    // Switched off before it is activated, so the templates made under it stay inactive in the
    // hierarchy and only serve to be copied.
    shelf->SetActive(false);
    world.Activate(shelf);
  }
  // `n` templates named <prefix><kind>.
  std::vector<Ref<GameObject>> Kinds(const std::string& prefix, int n) {
    std::vector<Ref<GameObject>> list;
    // A template's place in the list is its kind index and also ends its name: Kinds("Fruit", 2)
    // gives Fruit0 and Fruit1, which the tallies rely on.
    for (int k = 0; k < n; ++k) list.emplace_back(Make(prefix + std::to_string(k), shelf));
    return list;
  }
  std::vector<RandomFruits*> Slots(int n, bool haveBoom, int preset = -1) {
    std::vector<RandomFruits*> slots;
    for (int i = 0; i < n; ++i) {
      GameObject* o = Make("Slot");
      auto* s = o->AddComponent<RandomFruits>();
      // Both fields are set before the slot is activated, so they are in place when it starts. A
      // preset of -1 leaves the kind to the draw.
      s->haveBoom = haveBoom;
      s->indexFruits = preset;
      world.Activate(o);
      slots.push_back(s);
    }
    world.Step(0.02f);
    return slots;
  }
  // How many slots hold each template, by name.
  static std::map<std::string, int> Contents(const std::vector<RandomFruits*>& slots) {
    std::map<std::string, int> n;
    for (RandomFruits* s : slots) {
      const Transform& t = *s->transform();
      EXPECT_EQ(t.childCount(), 1);
      // The check above does not stop the test, so an empty slot has to be skipped here before its
      // first child is read.
      if (t.childCount() > 0) ++n[t.GetChild(0)->gameObject()->name];
    }
    return n;
  }
  GameObject* shelf = nullptr;
};

TEST_F(LayoutTest, SlotsDrawOnlyKindsUnlockedAtTheLevelEachEquallyOften) {
  Modules::listFriuts = Kinds("Fruit", 10);
  // Kind k unlocks at level 5 + k, from 7 for kind 2 to 14 for kind 9. Kinds 0 and 1 have no row
  // and are open from the start.
  for (int k = 2; k < 10; ++k) Modules::listIndexFruits.emplace_back(k, 5 + k, nullptr);
  Modules::listIndexFruits.emplace_back(3, 1, nullptr);  // a later row for a kind does not count
  SetLevel(6);
  auto n = Contents(Slots(2000, false));
  // Two open kinds share 2000 draws, about 1000 each. Had the second row for kind 3 counted, its
  // level of 1 would have opened a third kind here.
  EXPECT_EQ(n.size(), 2u) << "only kinds 0 and 1 are unlocked below level 7";
  EXPECT_NEAR(n["Fruit0"], 1000, 100);
  EXPECT_NEAR(n["Fruit1"], 1000, 100);
  EXPECT_EQ(Modules::TotalFruit, 2000);

  SetLevel(7);  // kind 2 unlocks at exactly its level
  n = Contents(Slots(3000, false));
  EXPECT_EQ(n.size(), 3u);
  EXPECT_NEAR(n["Fruit2"], 1000, 100);
}

TEST_F(LayoutTest, APresetKindIsKeptUnlessItIsStillLocked) {
  Modules::listFriuts = Kinds("Fruit", 4);
  Modules::listIndexFruits = {{3, 10, nullptr}};
  SetLevel(2);
  // Kind 2 has no unlock row, so the preset holds in all 50 slots.
  EXPECT_EQ(Contents(Slots(50, false, 2)), (std::map<std::string, int>{{"Fruit2", 50}}));
  // Kind 3 needs level 10 and the level is 2, so these slots draw from kinds 0 to 2 instead, and
  // all three turn up.
  const auto n = Contents(Slots(300, false, 3));
  EXPECT_EQ(n.count("Fruit3"), 0u);
  EXPECT_EQ(n.size(), 3u);
}

TEST_F(LayoutTest, BombSlotsGetABombOneTimeInFiveAndTheRareKindOneBombInFour) {
  Modules::listFriuts = Kinds("Fruit", 1);
  Modules::listBooms = Kinds("Bomb", 2);
  Modules::listIndexBooms = {{1, 20, nullptr}};
  struct Case {
    int level;
    double rareShare;  // of the bombs
  };
  for (const Case& c : {Case{19, 0}, Case{20, 0.25}}) {
    SCOPED_TRACE(c.level);
    SetLevel(c.level);
    // The count adds up over spawns, so it restarts for each case to be comparable with that
    // case's fruits.
    Modules::TotalFruit = 0;
    auto n = Contents(Slots(5000, true));
    const int bombs = n["Bomb0"] + n["Bomb1"];
    // One in five of 5000 slots makes about 1000 bombs. At level 20 a quarter of them, about 250,
    // are Bomb1; at 19 its row still locks it.
    EXPECT_NEAR(bombs, 1000, 110);
    EXPECT_NEAR(n["Bomb1"], c.rareShare * bombs, 60);
    EXPECT_EQ(Modules::TotalFruit, n["Fruit0"]) << "bombs are not counted";
  }
  EXPECT_EQ(Contents(Slots(200, false)), (std::map<std::string, int>{{"Fruit0", 200}}))
      << "a slot without haveBoom always gets a fruit";
}

TEST_F(LayoutTest, NothingToDrawIsLoggedAndSpawnsNothing) {
  Modules::listFriuts = Kinds("Fruit", 2);
  Modules::listIndexFruits = {{0, 5, nullptr}, {1, 5, nullptr}};
  SetLevel(1);
  // Contents expects a child in each slot, so the children are counted directly here. First both
  // kinds are locked until level 5, then the list itself is empty.
  for (RandomFruits* s : Slots(3, false)) EXPECT_EQ(s->transform()->childCount(), 0);
  Modules::listFriuts.clear();
  for (RandomFruits* s : Slots(3, false)) EXPECT_EQ(s->transform()->childCount(), 0);
  EXPECT_EQ(Modules::TotalFruit, 0);
}

// A release shows in the slot's Animator, which starts disabled and is enabled by the toss. A slot
// counts as spent once its target has lost its part.
class TossTest : public BareWorldTest {
 protected:
  // A toss container whose slots each hold a target with one part, or nothing.
  TossController* Container(int slots) {
    GameObject* o = Make("Toss");
    for (int i = 0; i < slots; ++i) {
      GameObject* slot = Make("Slot" + std::to_string(i), o);
      slot->AddComponent<Animator>()->SetEnabled(false);
      GameObject* target = Make("Target", slot);
      Make("Part", target);
      auto* fruits = slot->AddComponent<RandomFruits>();
      fruits->SetEnabled(false);  // holds `target` and spawns nothing more
      fruits->content.value = target;
    }
    auto* toss = o->AddComponent<TossController>();
    // Activated last, so the controller starts on a container whose slots are complete.
    world.Activate(o);
    return toss;
  }
  Animator& Animation(TossController* t, int slot) {
    return *t->transform()->GetChild(slot)->gameObject()->GetComponent<Animator>();
  }
  void Spend(TossController* t, int slot) {
    world.Destroy(t->transform()->GetChild(slot)->GetChild(0)->GetChild(0)->gameObject());
  }
  int Released(TossController* t) {
    int n = 0;
    for (int i = 0; i < t->transform()->childCount(); ++i) n += Animation(t, i).enabled();
    return n;
  }
};

TEST_F(TossTest, ReleasesOneSlotASecondFromTheFirstSecondUntilAllAreSpent) {
  TossController* t = Container(3);
  // Stops one 0.05 s frame short of the first release at 1 s; the next 0.1 s goes past it.
  RunFor(0.95f);
  EXPECT_EQ(t->indexCanToss, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Released(t), 0);
  RunFor(0.1f);
  EXPECT_EQ(Released(t), 1);
  // Two slots spent within one interval both leave the list at the next release.
  Spend(t, 0);
  Spend(t, 2);
  RunFor(1.0f);
  // The release at 2 s drops slots 0 and 2 together, which leaves 1 as the only possible pick.
  EXPECT_EQ(t->indexCanToss, (std::vector<int>{1}));
  EXPECT_TRUE(Animation(t, 1).enabled());
  EXPECT_TRUE(t->IsInvoking("TossFruits"));
  Spend(t, 1);
  RunFor(1.0f);
  EXPECT_TRUE(t->indexCanToss.empty());
  EXPECT_FALSE(t->IsInvoking("TossFruits")) << "the chain ends once every slot is spent";
}

TEST_F(TossTest, AnUnstruckSlotKeepsBeingPickedEverySecond) {
  TossController* t = Container(2);
  RunFor(1.0f);
  Spend(t, 0);
  for (int i = 0; i < 5; ++i) {
    RunFor(1.0f);
    EXPECT_EQ(t->indexCanToss, (std::vector<int>{1}));
    EXPECT_TRUE(t->IsInvoking("TossFruits"));
  }
  EXPECT_TRUE(Animation(t, 1).enabled());
}

TEST_F(TossTest, PicksAreUniformOverTheUnspentSlots) {
  TossController* t = Container(4);
  // With the interval cut to the length of one frame, each 0.05 s run below covers about one pick.
  t->timeCheck = 0.05f;
  std::vector<int> picks(4, 0);
  RunFor(1.0f);
  for (int i = 0; i < 2000; ++i) {
    // Earlier picks are switched off again, so an enabled Animator marks a pick of this round.
    for (int s = 0; s < 4; ++s) Animation(t, s).SetEnabled(false);
    RunFor(0.05f);
    for (int s = 0; s < 4; ++s) picks[s] += Animation(t, s).enabled();
  }
  const int total = picks[0] + picks[1] + picks[2] + picks[3];
  EXPECT_GT(total, 1500);
  // For 2000 picks each slot should get 500, give or take 80.
  for (int s = 0; s < 4; ++s) EXPECT_NEAR(picks[s], total / 4.0, total * 0.04) << s;
}

TEST_F(BareWorldTest, StorePosPinsEveryChildWhereItStarted) {
  GameObject* holder = Make("Holder");
  for (float x : {1.0f, 2.0f, 3.0f}) Make("Child", holder)->transform().localPosition = {x, x, 0};
  auto* fg = holder->AddComponent<FruitGenerator>();
  holder->AddComponent<StorePos>();
  world.Activate(holder);
  world.Step(0.02f);
  EXPECT_EQ(fg->Pos, (std::vector<Vec3>{{1, 1, 0}, {2, 2, 0}, {3, 3, 0}}));
  holder->transform().GetChild(1)->localPosition = {9, 9, 0};
  // One frame is enough for the moved child to be put back at its recorded position.
  world.Step(0.02f);
  EXPECT_EQ(holder->transform().GetChild(1)->localPosition, (Vec3{2, 2, 0}));
}

}  // namespace
}  // namespace pp
