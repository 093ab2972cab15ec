#include "platform/components/animator.h"

#include "platform/components/animation_system.h"
#include "platform/components/asset_traits.h"
#include "platform/components/drawable.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace pp {
namespace {

GameObject* FindPath(GameObject* root, const std::string& path) {
  GameObject* o = root;
  size_t start = 0;
  while (o && start < path.size()) {
    size_t end = path.find('/', start);
    std::string part =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    GameObject* next = nullptr;
    for (Transform* c : o->transform().children())
      if (c->gameObject()->name == part) next = c->gameObject();
    o = next;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return o;
}

float* Axis(Vec3& v, char axis) {
  return axis == 'x' ? &v.x : axis == 'y' ? &v.y : axis == 'z' ? &v.z : nullptr;
}

// Applies clip bindings to the animated object and forwards events to its components.
class SceneSink : public IAnimationSink {
 public:
  explicit SceneSink(GameObject& root) : root_(root) {}

  void SetProperty(const std::string& path, const std::string& property, float value) override {
    GameObject* o = path.empty() ? &root_ : FindPath(&root_, path);
    if (!o) return;
    Transform& t = o->transform();
    auto dot = property.find('.');
    std::string head = property.substr(0, dot);
    char axis = dot == std::string::npos ? 0 : property[dot + 1];
    if (head == "active") {
      o->SetActive(value > 0.5f);
    } else if (head == "localPosition" || head == "localScale" || head == "localEulerAngles") {
      Vec3& v = head == "localPosition" ? t.localPosition
                : head == "localScale"  ? t.localScale
                                        : t.localEulerAngles;
      if (float* f = Axis(v, axis)) *f = value;
    } else if (head == "color") {
      for (auto& c : o->components())
        if (auto* tint = dynamic_cast<Tintable*>(c.get())) {
          Color col = tint->GetColor();
          float* ch = axis == 'r'   ? &col.r
                      : axis == 'g' ? &col.g
                      : axis == 'b' ? &col.b
                      : axis == 'a' ? &col.a
                                    : nullptr;
          if (ch) *ch = value;
          tint->SetColor(col);
        }
    } else {
      // Any other name is a number field of a component on the target: "Type.field" or "field".
      std::string type = dot == std::string::npos ? "" : head;
      std::string field = dot == std::string::npos ? head : property.substr(dot + 1);
      for (auto& c : o->components()) {
        if (!type.empty() && c->type().name != type) continue;
        if (const FieldInfo* f = c->type().FindField(field)) {
          f->set(*c, value, LoadContext{});
          break;
        }
      }
    }
  }

  void FireEvent(const std::string& fn, const nlohmann::json& arg) override {
    Json args = arg.is_null() ? Json::array() : Json::array({arg});
    bool any = false;
    for (size_t i = 0; i < root_.components().size(); ++i) {
      Component* c = root_.components()[i].get();
      const OpInfo* op = c->type().FindOp(fn);
      if (!op || op->arity != args.size()) continue;
      any = true;
      try {
        op->call(*c, args, LoadContext{});
      } catch (const std::exception& e) {
        Log("animation event " + fn + " on " + root_.name + " failed: " + e.what());
      }
    }
    if (!any) Log("animation event " + fn + " has no receiver on " + root_.name);
  }

 private:
  GameObject& root_;
};

}  // namespace

PP_DEFINE_COMPONENT(Animator)

void Animator::Describe(ClassBuilder<Animator>& c) {
  c.Field("controller", &Animator::controller);
  c.Op("SetTrigger", &Animator::SetTrigger);
  c.Op("SetInteger", &Animator::SetInteger);
  c.Op("GetInteger", &Animator::GetInteger);
  c.Op("Play", &Animator::Play);
  c.Op("currentStateName", &Animator::currentStateName);
}

AnimatorRuntime* Animator::runtime() {
  if (!runtime_.value && controller) runtime_.value = std::make_unique<AnimatorRuntime>(controller);
  return runtime_.value.get();
}

void Animator::OnEnable() {
  if (AnimationSystem* s = AnimationSystem::Current()) s->Register(this);
  // Re-enabling starts over from the default state, as a freshly shown object does.
  if (wasEnabled_.value)
    if (AnimatorRuntime* r = runtime()) r->Rebind();
  wasEnabled_.value = true;
}

void Animator::SetTrigger(std::string_view name) {
  if (auto* r = runtime()) r->SetTrigger(name);
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* r = runtime()) r->ResetTrigger(name);
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* r = runtime()) r->SetInteger(name, value);
}
int Animator::GetInteger(std::string_view name) {
  auto* r = runtime();
  return r ? r->GetInteger(name) : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (auto* r = runtime()) r->SetBool(name, value);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* r = runtime()) r->SetFloat(name, value);
}
void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
  if (auto* r = runtime()) r->Play(state, normalizedTime);
}
std::string Animator::currentStateName() {
  auto* r = runtime();
  return r ? r->CurrentStateName() : std::string();
}

void Animator::Tick(float dt) {
  AnimatorRuntime* r = runtime();
  if (!r) return;
  SceneSink sink(*gameObject());
  r->Update(dt, sink);
}

}  // namespace pp
