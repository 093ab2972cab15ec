/*
 * Checks how a Button runs the bindings in its onClick list: in order and with the right argument,
 * past broken entries, while a handler empties the list, and after loading from JSON and copying.
 * ClickProbe is the handler throughout. It notes each call as object name, method and argument in
 * one list shared by all probes, so a test can compare a single sequence across several objects.
 * What goes wrong is read from logLines.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_loader.h"
#include "platform/core/type_info.h"
#include "ui_fixture.h"

namespace pp::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(UiTest, ClickRunsEveryBindingInOrderWithItsArgument) {
  GameObject* handler = Object("H");
  handler->AddComponent<ClickProbe>();
  GameObject* other = Object("Other");
  Button* b = PingButton("B", {}, {1, 1});
  ClickBinding withObject = Bind(handler, "TakeObject");
  withObject.argObject = other;
  withObject.arg = 5;  // the object wins over a constant
  // The last binding names neither an object nor a constant, so TakeObject receives null. That is
  // a valid call and logs nothing.
  b->onClick = {Bind(handler, "Ping"),
                Bind(handler, "TakeInt", 7),
                Bind(handler, "TakeText", "hi"),
                Bind(handler, "TakeBool", true),
                withObject,
                Bind(handler, "TakeObject")};
  // Run through its described operation, as animation events and the driver do.
  const OpInfo* click = Button::StaticType().FindOp("Click");
  // An ASSERT, because the pointer is used right after it.
  ASSERT_NE(click, nullptr);
  Json result;
  click->call(*b, Json::array(), LoadContext{}, result);
  // The extra parentheses keep the commas inside the braces from being read as further macro
  // arguments.
  EXPECT_EQ(ClickProbe::Calls(), (Calls{"H.Ping", "H.TakeInt 7", "H.TakeText hi", "H.TakeBool true",
                                        "H.TakeObject Other", "H.TakeObject null"}));
  EXPECT_TRUE(logLines.empty());
}

TEST_F(UiTest, BrokenBindingsAreLoggedAndSkippedWhileTheRestRun) {
  GameObject* handler = Object("H");
  handler->AddComponent<ClickProbe>();
  GameObject* bare = Object("Bare");
  Button* b = PingButton("B", {}, {1, 1});
  ClickBinding unknownType = Bind(handler, "Ping");
  unknownType.component = "NoSuchType";
  // Button is a known type with a Click operation, so this binding fails only because H carries no
  // Button. The one above fails earlier, at the type name.
  ClickBinding otherType = Bind(handler, "Click");
  otherType.component = "Button";
  // Each case fails at a different point: the target, the type name, the component on the target,
  // the operation, the argument count or the argument's conversion. 2.5 is a number, so it gets
  // past the check that stops "seven" and fails as a non-integer.
  struct Case {
    ClickBinding binding;
    const char* logged;
  } cases[] = {
      {Bind(nullptr, "Ping"), "target object is missing"},
      {unknownType, "no component type is named 'NoSuchType'"},
      {Bind(bare, "Ping"), "'Bare' has no ClickProbe"},
      {otherType, "'H' has no Button"},
      {Bind(handler, "Pong"), "ClickProbe has no operation 'Pong'"},
      {Bind(handler, "TakeTwo"), "takes 2 arguments"},
      {Bind(handler, "TakeInt", "seven"), "expected a number"},
      {Bind(handler, "TakeInt", 2.5), "expected an integer"},
  };
  b->onClick.clear();
  // A working Ping follows each broken binding. Eight cases make sixteen bindings, which must give
  // eight pings and eight log lines.
  for (const Case& c : cases) {
    b->onClick.push_back(c.binding);
    b->onClick.push_back(Bind(handler, "Ping"));
  }
  b->Click();
  EXPECT_EQ(ClickProbe::Calls(), Calls(std::size(cases), "H.Ping"));
  ASSERT_EQ(logLines.size(), std::size(cases));
  // Bindings run in order and each broken one logs once, so line i belongs to case i.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NE(logLines[i].find("button 'B'"), std::string::npos) << logLines[i];
    EXPECT_NE(logLines[i].find(cases[i].logged), std::string::npos) << logLines[i];
  }
}

TEST_F(UiTest, HandlerThatClosesTheButtonsBoxLetsTheRemainingBindingsRun) {
  GameObject* box = Object("Box");
  Button* close = PingButton("Close", {}, {1, 1}, box);
  GameObject* after = Object("After");
  after->AddComponent<ClickProbe>();
  // The first handler hides the box and empties this very list while Click is still working
  // through it. Ping must run all the same, so Click cannot depend on the live list. Its target
  // stands outside the box and stays active.
  close->onClick = {Bind(close->gameObject(), "CloseBox"), Bind(after, "Ping")};
  TapAt({0, 0});
  EXPECT_FALSE(box->activeSelf());
  EXPECT_TRUE(close->onClick.empty());
  EXPECT_EQ(ClickProbe::Calls(), (Calls{"Close.CloseBox", "After.Ping"}));
  // The box is gone: the same spot no longer reaches the button.
  TapAt({0, 0});
  EXPECT_EQ(ClickProbe::Calls().size(), 2u);
}

TEST_F(UiTest, BindingsLoadFromContentAndFollowTemplateCopies) {
  std::string error;
  SceneLoader loader(world, "/nonexistent", nullptr);
  // The button refers to its own object, to one outside the box and, as an argument, to the box
  // itself. This covers references that must change in a copy and one that must not.
  ASSERT_TRUE(loader.LoadSceneJson(Json::parse(R"({"objects": [
      {"name": "Outside", "id": "out", "components": [{"type": "ClickProbe"}]},
      {"name": "Box", "id": "box", "children": [
        {"name": "Ok", "id": "ok", "components": [
          {"type": "ClickProbe"},
          {"type": "Button", "size": [1, 0.5], "onClick": [
            {"target": "#ok", "component": "ClickProbe", "method": "TakeInt", "arg": 3},
            {"target": "#out", "component": "ClickProbe", "method": "TakeObject",
             "argObject": "#box"}]}]}]}]})"),
                                   "scene.json", &error))
      << error;
  GameObject* box = world.Find("Box");
  ASSERT_NE(box, nullptr);
  GameObject* copy = world.Instantiate(*box);
  // The copies are renamed before the click, because the recorded calls tell original and copy
  // apart by name only.
  copy->name = "Copy";
  GameObject* copiedOk = copy->transform().GetChild(0)->gameObject();
  copiedOk->name = "CopiedOk";
  copiedOk->GetComponent<Button>()->Click();
  // Inside references follow the copy; the outside one stays.
  EXPECT_EQ(ClickProbe::Calls(), (Calls{"CopiedOk.TakeInt 3", "Outside.TakeObject Copy"}));
}

}  // namespace
}  // namespace pp::test
