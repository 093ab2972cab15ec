// The scene loader on hostile scene files: a file is built or refused with an error, never a
// crash, a hang or a recursion past the stack, and a refused file leaves no object in the scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_builder.h"
#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/json_file.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"

namespace pp {

enum class FuzzKind { First = 0, Second = 1, Fourth = 3 };

// One field of each kind content can set.
class FuzzProbe : public Component {
  PP_COMPONENT(FuzzProbe)
 public:
  int count = 0;
  unsigned char small = 0;
  float speed = 0;
  bool on = false;
  std::string label;
  Color tint;
  Vec3 offset;
  FuzzKind kind = FuzzKind::First;
  std::vector<int> list;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> targets;
};

PP_DEFINE_COMPONENT(FuzzProbe)

void FuzzProbe::Describe(ClassBuilder<FuzzProbe>& c) {
  c.Field("count", &FuzzProbe::count);
  c.Field("small", &FuzzProbe::small);
  c.Field("speed", &FuzzProbe::speed);
  c.Field("on", &FuzzProbe::on);
  c.Field("label", &FuzzProbe::label);
  c.Field("tint", &FuzzProbe::tint);
  c.Field("offset", &FuzzProbe::offset);
  c.Field("kind", &FuzzProbe::kind);
  c.Field("list", &FuzzProbe::list);
  c.Field("target", &FuzzProbe::target);
  c.Field("targets", &FuzzProbe::targets);
}

}  // namespace pp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pp::Json scene;
  try {
    scene = pp::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "f");
  } catch (const pp::FieldError&) {
    return 0;
  }
  pp::World world;
  // No content folder: includes and templates are refused as unreadable.
  pp::SceneLoader loader(world, "/nonexistent/pp-fuzz-assets", nullptr);
  std::string error;
  const bool loaded = loader.LoadSceneJson(scene, "fuzz.json", &error);
  if (!loaded && error.empty()) std::abort();
  world.Step(1.0f / 60);
  if (!loaded) {
    for (const auto& o : world.objects())
      if (!world.IsTemplate(*o)) std::abort();
  }
  return 0;
}
