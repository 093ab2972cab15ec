// Every track of every animator in the shipped scenes and templates names an object that
// exists: a curve whose path leads nowhere animates nothing (an explosion that never grows and
// fades), and the animator says nothing about it at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/components/animator.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "support/host_test.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// The object `path` names from `root` ("" is `root`, "A/B" a grandchild), by child names.
const GameObject* Resolve(const GameObject& root, const std::string& path) {
  const GameObject* at = &root;
  size_t start = 0;
  while (at && start < path.size()) {
    // Without a further slash find returns npos, and min turns that into the path's length. For
    // "A/B" the first pass takes "A" and sets start to 2, the second takes "B" and sets start to
    // 4, beyond the end, which finishes the loop.
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    const GameObject* next = nullptr;
    // There is no break, so the last of several children with one name wins, the same choice the
    // animator makes when it binds its tracks.
    for (const Transform* child : at->transform().children())
      if (child->gameObject()->name == name) next = child->gameObject();
    // Null when no child matched; the loop then ends and null is the answer for the whole path.
    at = next;
    start = end + 1;
  }
  return at;
}

// Walks up to the topmost parent and puts each name in front, giving for example "Holder/Blast",
// so that a fault can be located among objects with equal names.
std::string Where(const GameObject& o) {
  std::string path = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

class AnimatorTracksTest : public HostTest {
 protected:
  void Launch(const std::string& scene) {
    // A fixed seed and an in-memory store make each launch alike and independent of saved data.
    HostOptions o = HostOptions::Defaults();
    o.scene = scene;
    o.seed = 1;
    o.memoryStore = true;
    ASSERT_NO_FATAL_FAILURE(Boot(o));
  }
  // "<object path>: <controller>/<state>: <track path>" for every track that leads nowhere.
  std::vector<std::string> Unresolved() const {
    std::vector<std::string> faults;
    for (const auto& o : host->world().objects()) {
      // Paths are resolved from the object that carries the animator, not from the top of the
      // scene. Animators without a controller and states without a clip have no tracks and are
      // passed over.
      for (Animator* animator : o->GetComponents<Animator>()) {
        if (!animator->controller) continue;
        for (const AnimatorState& state : animator->controller->states()) {
          if (!state.clip) continue;
          for (const CurveBinding& curve : state.clip->curves)
            if (!Resolve(*o, curve.path))
              faults.push_back(Where(*o) + ": " + animator->controller->name() + "/" + state.name +
                               ": \"" + curve.path + "\" " + curve.property);
        }
      }
    }
    return faults;
  }
  // Reads the folder at run time, so a newly added template is checked without a change here. The
  // stem is the name the loader takes: "explosion.json" becomes "explosion".
  std::vector<std::string> ShippedTemplates() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(PP_CONTENT_DIR) / "templates"))
      if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    return names;
  }
};

TEST_F(AnimatorTracksTest, EveryTrackOfTheGameSceneAndOfEveryTemplateNamesAnObject) {
  Launch("scenes/game.json");
  for (const std::string& name : ShippedTemplates()) {
    std::string error;
    // An expectation, not an assertion, so one template that fails to load does not hide the state
    // of the others.
    EXPECT_NE(host->loader().Template(name, &error), nullptr) << name << ": " << error;
  }
  // Guards against an empty success: had nothing been loaded, Unresolved would find no faults
  // either.
  size_t animators = 0;
  for (const auto& o : host->world().objects()) animators += o->GetComponents<Animator>().size();
  EXPECT_GT(animators, 20u) << "the scene and its templates were loaded";
  // Comparing with an empty vector, instead of asking empty(), makes a failure print the faults
  // themselves.
  EXPECT_EQ(Unresolved(), std::vector<std::string>{});
}

TEST_F(AnimatorTracksTest, EveryTrackOfTheDemoSceneNamesAnObject) {
  Launch("scenes/demo.json");
  EXPECT_EQ(Unresolved(), std::vector<std::string>{});
}

TEST_F(AnimatorTracksTest, ATrackThatNamesItsOwnObjectIsFound) {
  Launch("");
  // The same controller sits once on a top-level object and once on a nested one; both must
  // resolve, since neither the parent nor the depth plays a part in the lookup.
  const Json scene = Json::parse(R"({"objects": [{"name": "Blast", "components": [
      {"type": "Animator", "controller": "explosion"}]}, {"name": "Holder", "children": [
      {"name": "Blast", "components": [{"type": "Animator", "controller": "explosion"}]}]}]})");
  ASSERT_NO_FATAL_FAILURE(LoadScene(scene));
  EXPECT_EQ(Unresolved(), std::vector<std::string>{});

  // The counter-check: Bar has no children, so a track with a non-empty path cannot resolve.
  // Without it, a Resolve that accepted everything would pass the other tests.
  const Json wrong = Json::parse(R"({"objects": [{"name": "Bar", "components": [
      {"type": "Animator", "controller": "score_pop"}]}]})");
  ASSERT_NO_FATAL_FAILURE(LoadScene(wrong));
  EXPECT_FALSE(Unresolved().empty()) << "a track path that leads nowhere is reported";
}

}  // namespace
}  // namespace pp
