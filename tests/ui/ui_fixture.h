#pragma once
// A world with the UI system, a component whose operations record their calls, and helpers
// that build UI objects and feed taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/class_builder.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace pp::test {

class ClickProbe : public Component {
  PP_COMPONENT(ClickProbe)
 public:
  static std::vector<std::string>& Calls();

  void Ping() { Note("Ping"); }
  void TakeInt(int v) { Note("TakeInt " + std::to_string(v)); }
  void TakeText(const std::string& s) { Note("TakeText " + s); }
  void TakeBool(bool b) { Note(b ? "TakeBool true" : "TakeBool false"); }
  void TakeObject(Ref<GameObject> o) { Note("TakeObject " + (o ? o->name : std::string("null"))); }
  void TakeTwo(int, int) { Note("TakeTwo"); }
  // What a close button does: hides the box around it and rewires its own button.
  void CloseBox();

 private:
  void Note(const std::string& what) { Calls().push_back(gameObject()->name + "." + what); }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest();
  ~UiTest() override;

  GameObject* Object(const std::string& name, Vec2 at = {}, GameObject* parent = nullptr);
  // A button at `at` of `size` whose click pings a probe on itself.
  Button* PingButton(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr);
  static ClickBinding Bind(GameObject* target, const std::string& method, Json arg = nullptr);
  // One frame with the pointer going down at `at`.
  void TapAt(Vec2 at);
  void Frame(InputFrame input = {});

  World world;
  UiSystem* ui;
  std::vector<std::string> logLines;
};

}  // namespace pp::test
