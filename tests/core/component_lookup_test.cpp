// Looking components up by class: a class's instances include those of the classes derived from
// it, whatever was asked before, and classes that are not components are found too.
#include <gtest/gtest.h>

#include "platform/core/class_builder.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"

namespace pp::test {
namespace {

class LookupBase : public Component {
  PP_COMPONENT(LookupBase)
};
class LookupDerived : public LookupBase {
  PP_COMPONENT(LookupDerived)
};
// Describes nothing of its own: its type() is its base's.
class LookupUndescribed : public LookupBase {};
struct Marker {
  virtual ~Marker() = default;
};
class LookupMarked : public Component, public Marker {
  PP_COMPONENT(LookupMarked)
};

PP_DEFINE_COMPONENT(LookupBase)
PP_DEFINE_COMPONENT(LookupDerived)
PP_DEFINE_COMPONENT(LookupMarked)
void LookupBase::Describe(ClassBuilder<LookupBase>&) {}
void LookupDerived::Describe(ClassBuilder<LookupDerived>&) {}
void LookupMarked::Describe(ClassBuilder<LookupMarked>&) {}

TEST(ComponentLookup, ClassesFindTheirOwnAndDerivedInstancesWhateverWasAskedBefore) {
  World world;
  GameObject* base = world.CreateObject("base");
  auto* b = base->AddComponent<LookupBase>();
  GameObject* derived = world.CreateObject("derived");
  auto* d = derived->AddComponent<LookupDerived>();
  GameObject* undescribed = world.CreateObject("undescribed");
  auto* u = static_cast<LookupUndescribed*>(
      undescribed->AddComponent(std::make_unique<LookupUndescribed>()));
  GameObject* marked = world.CreateObject("marked");
  auto* m = marked->AddComponent<LookupMarked>();
  // Twice over, so the second pass reads the kept answers of the first.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(base->GetComponent<LookupBase>(), b);
    EXPECT_EQ(base->GetComponent<LookupDerived>(), nullptr);
    EXPECT_EQ(derived->GetComponent<LookupDerived>(), d);
    EXPECT_EQ(derived->GetComponent<LookupBase>(), d);
    EXPECT_EQ(undescribed->GetComponent<LookupBase>(), u);
    EXPECT_EQ(undescribed->GetComponent<LookupDerived>(), nullptr);
    EXPECT_EQ(marked->GetComponent<Marker>(), static_cast<Marker*>(m));
    EXPECT_EQ(marked->GetComponent<LookupBase>(), nullptr);
    EXPECT_EQ(base->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(derived->GetComponent(LookupBase::StaticType()), d);
    EXPECT_EQ(marked->GetComponent(LookupDerived::StaticType()), nullptr);
  }
  world.Activate(base);
  world.Activate(derived);
  world.Activate(undescribed);
  world.Activate(marked);
  EXPECT_EQ(world.FindAll(LookupBase::StaticType()), (std::vector<Component*>{b, d, u}));
  EXPECT_EQ(world.FindAll(LookupDerived::StaticType()), (std::vector<Component*>{d}));
  EXPECT_EQ(world.FindFirst(LookupMarked::StaticType()), m);
  marked->AddComponent<LookupDerived>();
  EXPECT_EQ(marked->GetComponents<LookupBase>().size(), 1u);
  EXPECT_EQ(marked->GetComponents<Marker>().size(), 1u);
}

}  // namespace
}  // namespace pp::test
