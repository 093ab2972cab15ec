// The frame loop skips components whose class keeps Component's empty Update; every class that
// has an Update of its own, declared by it or by a base between it and Component, public or
// not, is still called.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pp
