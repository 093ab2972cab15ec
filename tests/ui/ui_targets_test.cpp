// The UI keeps its tap targets in a list that components join and leave as they are enabled and
// disabled: whatever happens to a control, a tap must find it exactly when the scene shows it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "ui_fixture.h"

namespace pp::test {
namespace {

using Calls = std::vector<std::string>;

class UiTargetsTest : public UiTest {
 protected:
  // Whether a tap at the origin clicks `name` (and nothing else).
  bool Clicks(const std::string& name) {
    ClickProbe::Calls().clear();
    TapAt({0, 0});
    return ClickProbe::Calls() == Calls{name + ".Ping"};
  }
  bool ClicksTarget() { return Clicks("Target"); }
};

TEST_F(UiTargetsTest, AControlIsHitExactlyWhileItIsLive) {
  GameObject* shelf = Object("Shelf");
  GameObject* hidden = Object("Hidden");
  hidden->SetActive(false);
  struct Step {
    const char* what;
    std::function<void(Button&)> change;
    bool hit;
  } steps[] = {
      {"disabled", [](Button& b) { b.SetEnabled(false); }, false},
      {"enabled again", [](Button& b) { b.SetEnabled(true); }, true},
      {"its object deactivated", [](Button& b) { b.gameObject()->SetActive(false); }, false},
      {"its object active again", [](Button& b) { b.gameObject()->SetActive(true); }, true},
      {"its parent deactivated", [&](Button&) { shelf->SetActive(false); }, false},
      {"its parent active again", [&](Button&) { shelf->SetActive(true); }, true},
      {"moved under an inactive object",
       [&](Button& b) { b.transform()->SetParent(&hidden->transform()); }, false},
      {"moved back", [&](Button& b) { b.transform()->SetParent(&shelf->transform()); }, true},
      {"made not interactable", [](Button& b) { b.interactable = false; }, false},
      {"interactable again", [](Button& b) { b.interactable = true; }, true},
  };
  Button* b = PingButton("Target", {0, 0}, {1, 1}, shelf);
  ASSERT_TRUE(ClicksTarget());
  for (const Step& s : steps) {
    s.change(*b);
    Frame();
    EXPECT_EQ(ClicksTarget(), s.hit) << "after the button was " << s.what;
    EXPECT_EQ(ui->ControlAt({0, 0}) == b, s.hit) << "after the button was " << s.what;
  }
}

TEST_F(UiTargetsTest, ControlsAddedOrRemovedWhilePlayingAreHitOrNotAsTheSceneHasThem) {
  // A button added to a live object takes taps at once.
  GameObject* o = Object("Target");
  o->AddComponent<ClickProbe>();
  auto* b = o->AddComponent<Button>();
  b->size = {1, 1};
  b->onClick = {Bind(o, "Ping")};
  EXPECT_TRUE(ClicksTarget());
  // A button removed leaves the point to what is below it.
  Button* below = PingButton("Below", {0, 0}, {1, 1});
  EXPECT_TRUE(Clicks("Below"));
  world.Destroy(below);
  Frame();
  EXPECT_TRUE(ClicksTarget());
  // An image added over it blocks it; its object destroyed, the button takes taps again.
  GameObject* cover = Object("Cover");
  cover->AddComponent<Image>()->size = {2, 2};
  ClickProbe::Calls().clear();
  TapAt({0, 0});
  EXPECT_TRUE(ClickProbe::Calls().empty());
  EXPECT_TRUE(ui->CatchesAt({0.9f, 0.9f}));
  world.Destroy(cover);
  Frame();
  EXPECT_TRUE(ClicksTarget());
  EXPECT_FALSE(ui->CatchesAt({0.9f, 0.9f}));
  world.Destroy(o);
  Frame();
  EXPECT_FALSE(ui->CatchesAt({0, 0}));
  EXPECT_EQ(ui->targetCount(), 0u);
}

TEST_F(UiTargetsTest, TheTopmostFollowsTheSceneNotTheOrderControlsWereEnabled) {
  GameObject* box = Object("Box");
  box->AddComponent<Canvas>();
  Button* first = PingButton("First", {0, 0}, {1, 1}, box);
  Button* second = PingButton("Second", {0, 0}, {1, 1}, box);
  // Re-enabled last, the first button still draws under the second.
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_TRUE(Clicks("Second"));
  // Moved away and back, it is the last child and draws on top.
  GameObject* elsewhere = Object("Elsewhere");
  first->transform()->SetParent(&elsewhere->transform());
  first->transform()->SetParent(&box->transform());
  EXPECT_TRUE(Clicks("First"));
  // A child draws over its parent, and a later root over an earlier one, however enabled.
  second->gameObject()->SetActive(false);
  Button* child = PingButton("Child", {0, 0}, {1, 1}, first->gameObject());
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_TRUE(Clicks("Child"));
  GameObject* later = Object("LaterRoot");
  PingButton("Later", {0, 0}, {1, 1}, later);
  box->SetActive(false);
  box->SetActive(true);
  EXPECT_TRUE(Clicks("Later"));
  EXPECT_NE(ui->ControlAt({0, 0}), child);
}

TEST_F(UiTargetsTest, AUiSystemAddedLaterFindsTheControlsAlreadyLive) {
  World other;
  GameObject* o = other.CreateObject("Target");
  o->AddComponent<ClickProbe>();
  auto* b = o->AddComponent<Button>();
  b->size = {1, 1};
  GameObject* off = other.CreateObject("Off");
  off->AddComponent<Button>()->size = {1, 1};
  off->SetActive(false);
  other.Activate(o);
  other.Activate(off);
  auto system = std::make_unique<UiSystem>(other);
  UiSystem* late = system.get();
  other.AddSystem(std::move(system));
  EXPECT_EQ(late->targetCount(), 1u);
  EXPECT_EQ(late->ControlAt({0, 0}), b);
  b->SetEnabled(false);
  EXPECT_EQ(late->ControlAt({0, 0}), nullptr);
}

TEST_F(UiTargetsTest, CopiesOfATemplateAreHitAndTheirDestroyedPredecessorsAreNot) {
  GameObject* templ = world.CreateObject("Template", world.templateRoot());
  templ->AddComponent<ClickProbe>();
  auto* tb = templ->AddComponent<Button>();
  tb->size = {1, 1};
  tb->onClick = {Bind(templ, "Ping")};
  world.Activate(templ);
  EXPECT_EQ(ui->ControlAt({0, 0}), nullptr) << "a template takes no tap";
  for (int round = 0; round < 3; ++round) {
    GameObject* copy = world.Instantiate(*templ, {0, 0, 0}, {});
    copy->name = "Target";
    EXPECT_TRUE(ClicksTarget()) << "round " << round;
    world.Destroy(copy);
    Frame();  // the copy may be kept and given to the next one
    EXPECT_EQ(ui->ControlAt({0, 0}), nullptr) << "round " << round;
  }
}

TEST_F(UiTargetsTest, FieldsAndImagesJoinAndLeaveLikeButtons) {
  GameObject* o = Object("Field");
  auto* field = o->AddComponent<InputField>();
  field->size = {1, 1};
  EXPECT_EQ(ui->ControlAt({0, 0}), field);
  field->SetEnabled(false);
  EXPECT_EQ(ui->ControlAt({0, 0}), nullptr);
  field->SetEnabled(true);
  EXPECT_EQ(ui->ControlAt({0, 0}), field);
  GameObject* picture = Object("Picture", {5, 0});
  auto* image = picture->AddComponent<Image>();
  image->size = {1, 1};
  EXPECT_TRUE(ui->CatchesAt({5, 0}));
  image->raycastTarget = false;
  EXPECT_FALSE(ui->CatchesAt({5, 0}));
  image->raycastTarget = true;
  picture->SetActive(false);
  EXPECT_FALSE(ui->CatchesAt({5, 0}));
}

}  // namespace
}  // namespace pp::test
