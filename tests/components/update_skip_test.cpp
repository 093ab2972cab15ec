// The frame loop calls Update only on components whose class has one of its own (declared by it
// or by a base between it and Component, public or not), in scene order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/components/camera.h"
#include "platform/components/collider_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

namespace pp {
namespace {

int calls = 0;

class Counting : public Component {
 public:
  void Update() override { ++calls; }
};

class FromBase : public Counting {
  PP_COMPONENT(FromBase)
};
PP_DEFINE_COMPONENT(FromBase)
void FromBase::Describe(ClassBuilder<FromBase>&) {}

class PrivateUpdate : public Component {
  PP_COMPONENT(PrivateUpdate)
  void Update() override { ++calls; }
};
PP_DEFINE_COMPONENT(PrivateUpdate)
void PrivateUpdate::Describe(ClassBuilder<PrivateUpdate>&) {}

class Idle : public Component {
  PP_COMPONENT(Idle)
};
PP_DEFINE_COMPONENT(Idle)
void Idle::Describe(ClassBuilder<Idle>&) {}

TEST(UpdateSkip, OnlyClassesWithoutAnUpdateOfTheirOwnAreSkipped) {
  const struct {
    const TypeInfo& type;
    bool hasUpdate;
  } cases[] = {
      {Idle::StaticType(), false},          {Camera::StaticType(), false},
      {BoxCollider2D::StaticType(), false}, {CameraShaker::StaticType(), true},
      {FromBase::StaticType(), true},       {PrivateUpdate::StaticType(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.type.hasUpdate, c.hasUpdate) << c.type.name;

  Time::Reset();
  World world;
  GameObject* o = world.CreateObject("o");
  o->AddComponent<Idle>();
  o->AddComponent<FromBase>();
  o->AddComponent<PrivateUpdate>();
  world.Activate(o);
  calls = 0;
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
  EXPECT_EQ(calls, 6);
}

// Records its updates; `act` runs inside one of them.
class Logged : public Component {
  PP_COMPONENT(Logged)
 public:
  static inline std::vector<std::string> log;
  std::string label;
  std::function<void()> act;
  void Update() override {
    log.push_back(label);
    if (act) std::exchange(act, nullptr)();
  }
};
PP_DEFINE_COMPONENT(Logged)
void Logged::Describe(ClassBuilder<Logged>&) {}

// Updates run in scene order (objects as created, each one's components as added), and what an
// update enables, disables or removes takes effect as a walk of the scene in that order would
// see it: later in the order at once, earlier from the next frame.
TEST(UpdateOrder, ChangesDuringTheUpdatesTakeEffectAsAWalkOfTheSceneSeesThem) {
  Time::Reset();
  World world;
  std::vector<Logged*> l;
  for (const char* name : {"a", "b", "c", "d"}) {
    GameObject* o = world.CreateObject(name);
    l.push_back(o->AddComponent<Logged>());
    l.back()->label = name;
    world.Activate(o);
  }
  auto frame = [&] {
    Logged::log.clear();
    world.Step(1.0f / 60);
    return Logged::log;
  };
  using Log = std::vector<std::string>;
  EXPECT_EQ(frame(), (Log{"a", "b", "c", "d"}));

  l[0]->SetEnabled(false);
  l[1]->act = [&] {
    l[0]->SetEnabled(true);   // earlier: from the next frame
    l[2]->SetEnabled(false);  // later: at once
    world.Destroy(l[3]);      // later, removed: at once
  };
  EXPECT_EQ(frame(), (Log{"b"}));
  EXPECT_EQ(frame(), (Log{"a", "b"}));

  l[1]->act = [&] { l[2]->SetEnabled(true); };  // later again: in this very frame
  EXPECT_EQ(frame(), (Log{"a", "b", "c"}));

  // A component added to the first object updates after that object's own, before the others,
  // from the frame after it started.
  auto* late = world.objects()[1]->AddComponent<Logged>();
  late->label = "a2";
  EXPECT_EQ(frame(), (Log{"a", "a2", "b", "c"}));
}

}  // namespace
}  // namespace pp
