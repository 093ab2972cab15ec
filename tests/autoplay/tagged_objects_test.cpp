// The bot's list of tagged objects is kept between frames: it must always be what a walk of the
// scene would find, in scene order, as objects are made, destroyed, copied and reused.
#include "autoplay/tagged_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace pp {
namespace {

class TaggedObjectsTest : public ::testing::Test {
 protected:
  GameObject* Make(const std::string& name, const std::string& tag, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->tag = tag;
    world.Activate(o);
    return o;
  }
  // What a walk of the whole scene finds.
  std::vector<GameObject*> Walk() const {
    std::vector<GameObject*> out;
    for (auto& o : world.objects())
      if (o->tag == "Fruits" || o->tag == "Knife") out.push_back(o.get());
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (GameObject* o : tagged.In(world)) out.push_back(o->name);
    return out;
  }

  World world;
  TaggedObjects tagged{{"Fruits", "Knife"}};
};

TEST_F(TaggedObjectsTest, StaysWhatAWalkOfTheSceneFinds) {
  GameObject* wheel = Make("wheel", "Untagged");
  Make("apple", "Fruits", wheel);
  GameObject* knife = Make("knife", "Knife");
  GameObject* off = Make("off", "Fruits");
  off->SetActive(false);  // found all the same: activity is the caller's to judge
  EXPECT_EQ(Names(), (std::vector<std::string>{"apple", "knife", "off"}));

  GameObject* templ = world.CreateObject("pear", world.templateRoot());
  templ->tag = "Fruits";
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"an object made", [&] { Make("plum", "Fruits", wheel); }},
      {"an untagged object made", [&] { Make("stone", "Untagged"); }},
      {"an object destroyed", [&] { world.Destroy(knife); }},
      {"a copy made", [&] { world.Instantiate(*templ); }},
      {"the wheel destroyed with its fruit", [&] { world.Destroy(wheel); }},
      {"a copy destroyed", [&] { world.Destroy(world.Find("pear")); }},
      {"a copy made in its place", [&] { world.Instantiate(*templ); }},
      {"a knife made", [&] { Make("knife2", "Knife"); }},
  };
  for (const Step& s : steps) {
    s.change();
    world.Step(1.0f / 60);
    EXPECT_EQ(tagged.In(world), Walk()) << "after " << s.what;
  }
  // The template is among them, as a walk finds it: callers skip what is inactive.
  EXPECT_EQ(Names(), (std::vector<std::string>{"off", "pear", "pear", "knife2"}));
}

TEST_F(TaggedObjectsTest, AnotherWorldIsLookedAtAfresh) {
  Make("apple", "Fruits");
  EXPECT_EQ(Names(), std::vector<std::string>{"apple"});
  World other;
  GameObject* knife = other.CreateObject("knife");
  knife->tag = "Knife";
  EXPECT_EQ(tagged.In(other), std::vector<GameObject*>{knife});
}

}  // namespace
}  // namespace pp
