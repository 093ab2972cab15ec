/*
 * Builds the world that the UI tests share and clears the process-wide state they touch: time,
 * input, selection, log sink and recorded calls. Tests create objects through the helpers, feed
 * input with Frame or TapAt, and read the outcome from the probe's call list, the selection or
 * logLines.
 */
#include "ui_fixture.h"

#include "platform/log/log.h"
#include "platform/time/time.h"
#include "platform/ui/register_ui_components.h"

namespace pp::test {

PP_DEFINE_COMPONENT(ClickProbe)

void ClickProbe::Describe(ClassBuilder<ClickProbe>& c) {
  c.Op("Ping", &ClickProbe::Ping);
  c.Op("TakeInt", &ClickProbe::TakeInt);
  c.Op("TakeText", &ClickProbe::TakeText);
  c.Op("TakeBool", &ClickProbe::TakeBool);
  c.Op("TakeObject", &ClickProbe::TakeObject);
  c.Op("TakeTwo", &ClickProbe::TakeTwo);
  c.Op("CloseBox", &ClickProbe::CloseBox);
}

// One list serves all probes, so calls from different objects keep their order; the fixture
// constructor empties it for each test.
std::vector<std::string>& ClickProbe::Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void ClickProbe::CloseBox() {
  // Noted first, while the button and its binding list are still untouched.
  Note("CloseBox");
  gameObject()->transform().parent()->gameObject()->SetActive(false);
  GetComponent<Button>()->onClick = std::vector<ClickBinding>();  // frees the running list
}

UiTest::UiTest() {
  Time::Reset();
  RegisterUiComponents();
  ClickProbe::StaticType();
  ClickProbe::Calls().clear();
  Input::SetFrame({});
  EventSystem::SetSelectedGameObject(nullptr);
  // The sink captures this fixture, so the destructor has to remove it before logLines goes away.
  SetLogSink([this](std::string_view line) { logLines.emplace_back(line); });
  auto system = std::make_unique<UiSystem>(world);
  // The raw pointer is taken before the move; the world owns the system from then on.
  ui = system.get();
  world.AddSystem(std::move(system));
}

UiTest::~UiTest() {
  SetLogSink(nullptr);
  Input::SetFrame({});
  EventSystem::SetSelectedGameObject(nullptr);
}

GameObject* UiTest::Object(const std::string& name, Vec2 at, GameObject* parent) {
  GameObject* o = world.CreateObject(name, parent);
  o->transform().SetPosition({at.x, at.y, 0});
  world.Activate(o);
  return o;
}

Button* UiTest::PingButton(const std::string& name, Vec2 at, Vec2 size, GameObject* parent) {
  GameObject* o = world.CreateObject(name, parent);
  o->transform().SetPosition({at.x, at.y, 0});
  // Components and bindings are in place before Activate, so the button starts out complete.
  o->AddComponent<ClickProbe>();
  auto* b = o->AddComponent<Button>();
  b->size = size;
  b->onClick = {Bind(o, "Ping")};
  world.Activate(o);
  return b;
}

ClickBinding UiTest::Bind(GameObject* target, const std::string& method, Json arg) {
  ClickBinding b;
  b.target = target;
  b.component = "ClickProbe";
  b.method = method;
  b.arg = std::move(arg);
  return b;
}

void UiTest::TapAt(Vec2 at) {
  InputFrame f;
  f.pointerDown = true;
  f.pointerWorld = at;
  Frame(f);
}

void UiTest::Frame(InputFrame input) {
  Input::SetFrame(std::move(input));
  world.Step(1.0f / 60);
  // Clearing the input keeps a tap or typed text from still being there after its frame.
  Input::SetFrame({});
}

}  // namespace pp::test
