/*
 * Checks which control a tap reaches, what it selects and whether it counts as a game tap. Most
 * tests place probe buttons at known world positions, tap a point, then compare the recorded calls
 * and the EventSystem selection. ClickButton and UiRectContains are also called directly, to test
 * the click and the hit area without a tap.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_layout.h"
#include "ui_fixture.h"

namespace pp::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(UiTest, TapLandsOnTheTopmostOfOverlappingButtons) {
  // Later siblings draw on top within a canvas; a higher canvas order beats scene order.
  GameObject* low = Object("Low");
  low->AddComponent<Canvas>()->sortingOrder = 0;
  PingButton("Under", {0, 0}, {2, 2}, low);
  // Under covers x from -1 to 1 and Over from -0.5 to 1.5, so -0.8 reaches only the first and 0.2
  // lies in both.
  Button* over = PingButton("Over", {0.5f, 0}, {2, 2}, low);
  GameObject* high = Object("High");
  high->AddComponent<Canvas>()->sortingOrder = 3;
  GameObject* raised = Object("RaisedBox", {}, high);
  PingButton("Raised", {3, 0}, {2, 2}, raised);
  GameObject* later = Object("LaterCanvas");
  later->AddComponent<Canvas>()->sortingOrder = 1;
  // Raised spans y from -1 to 1 and Later from -0.5 to 1.5. At 0.2 they overlap and canvas order 3
  // beats 1; at 1.4 only Later is hit.
  PingButton("Later", {3, 0.5f}, {2, 2}, later);

  struct Case {
    Vec2 at;
    const char* clicked;
  } cases[] = {
      {{-0.8f, 0}, "Under.Ping"},  // only the lower button is here
      {{0.2f, 0}, "Over.Ping"},
      {{3, 0.2f}, "Raised.Ping"},  // its canvas is higher, though the other comes later
      {{3, 1.4f}, "Later.Ping"},   // above the raised button's area
  };
  for (const Case& c : cases) {
    ClickProbe::Calls().clear();
    TapAt(c.at);
    EXPECT_EQ(ClickProbe::Calls(), Calls{c.clicked}) << c.at.x << "," << c.at.y;
    ASSERT_NE(EventSystem::currentSelectedGameObject(), nullptr);
    EXPECT_EQ(EventSystem::currentSelectedGameObject()->name + ".Ping", c.clicked);
  }
  // ControlAt gives the same answer as the tap at this point.
  EXPECT_EQ(ui->ControlAt({0.2f, 0}), over);
}

TEST_F(UiTest, RaycastImagesBlockWhatIsBelowAndPassTapsUpToTheirControl) {
  Button* below = PingButton("Below", {0, 0}, {1, 1});
  // A button with no hit area of its own, reached through its icon child.
  Button* iconButton = PingButton("IconButton", {0, 3}, {0, 0});
  GameObject* icon = Object("Icon", {0, 3}, iconButton->gameObject());
  icon->AddComponent<Image>()->size = {1, 1};
  // Created last and without a canvas, the panel lies over Below and covers it exactly.
  GameObject* panel = Object("Panel");
  auto* panelImage = panel->AddComponent<Image>();
  panelImage->size = {1, 1};

  TapAt({0, 0});
  EXPECT_TRUE(ClickProbe::Calls().empty());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  EXPECT_TRUE(EventSystem::tapLandedOnUi());  // the panel took it: not a game tap
  // With raycastTarget off the image no longer stops taps, and the same tap reaches the button.
  panelImage->raycastTarget = false;
  TapAt({0, 0});
  EXPECT_EQ(ClickProbe::Calls(), Calls{"Below.Ping"});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), below->gameObject());

  // The point is within the icon's square, which reaches 0.5 to each side of (0, 3). The tap then
  // climbs from the icon to its parent button.
  TapAt({0.3f, 3.3f});
  // The list was not cleared, so the earlier click is still in front.
  EXPECT_EQ(ClickProbe::Calls(), (Calls{"Below.Ping", "IconButton.Ping"}));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), iconButton->gameObject());
}

TEST_F(UiTest, TapOnEmptySpaceClearsTheSelectionAndIsAGameTap) {
  Button* b = PingButton("B", {0, 0}, {1, 1});
  TapAt({0, 0});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), b->gameObject());
  EXPECT_TRUE(EventSystem::tapLandedOnUi());
  TapAt({2, 2});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  EXPECT_FALSE(EventSystem::tapLandedOnUi());
  // Still one call: the tap on empty space clicked nothing.
  EXPECT_EQ(ClickProbe::Calls().size(), 1u);
  // A frame without a tap leaves the selection alone.
  TapAt({0, 0});
  Frame();
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), b->gameObject());
}

TEST_F(UiTest, InactiveDisabledOrNonInteractableButtonsTakeNoTapAndNoClick) {
  GameObject* other = Object("Other");
  struct Case {
    const char* name;
    void (*spoil)(Button&);
  } cases[] = {
      {"Inactive", [](Button& b) { b.gameObject()->SetActive(false); }},
      {"InactiveParent",
       [](Button& b) { b.transform()->parent()->gameObject()->SetActive(false); }},
      {"Disabled", [](Button& b) { b.SetEnabled(false); }},
      {"NotInteractable", [](Button& b) { b.interactable = false; }},
      {"NotInteractableOverImage",
       [](Button& b) {
         b.interactable = false;
         b.gameObject()->AddComponent<Image>()->size = {1, 1};
       }},
  };
  for (const Case& c : cases) {
    // Each case gets its own holder, so switching off the parent affects just that button.
    GameObject* holder = Object(std::string(c.name) + "Holder");
    Button* b = PingButton(c.name, {0, 0}, {1, 1}, holder);
    c.spoil(*b);
    // Something else is selected first, so a null selection afterwards proves that the tap cleared
    // it.
    EventSystem::SetSelectedGameObject(other);
    TapAt({0, 0});
    EXPECT_TRUE(ClickProbe::Calls().empty()) << c.name;
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr) << c.name;
    // A direct click obeys the same conditions as a tap: it returns false and runs no binding.
    EXPECT_FALSE(ui->ClickButton(*b)) << c.name;
    EXPECT_TRUE(ClickProbe::Calls().empty()) << c.name;
    // The old button must be gone before the next case puts another at the same spot.
    world.Destroy(holder);
    Frame();
  }
}

TEST_F(UiTest, ClickButtonSelectsAndClicksLikeATap) {
  Button* b = PingButton("B", {4, 4}, {1, 1});
  EXPECT_TRUE(ui->ClickButton(*b));
  EXPECT_EQ(ClickProbe::Calls(), Calls{"B.Ping"});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), b->gameObject());
  EXPECT_EQ(UiSystem::Current(), ui);
}

TEST_F(UiTest, HitAreaTurnsAndScalesWithItsObject) {
  GameObject* parent = Object("Parent", {1, 1});
  parent->transform().localScale = {2, 2, 1};
  GameObject* o = Object("Rect", {1, 1}, parent);
  o->transform().localEulerAngles = {0, 0, 90};
  // The parent's scale makes the rectangle 2 by 1 and the quarter turn stands it upright: x from
  // 0.5 to 1.5, y from 0 to 2. The point (1, 1.95) would fail without the turn.
  const Vec2 size{1, 0.5f};  // after scale and turn: 1 wide, 2 tall around (1, 1)
  struct Case {
    Vec2 at;
    bool inside;
  } cases[] = {{{1, 1}, true},     {{1.45f, 1}, true}, {{1, 1.95f}, true},
               {{1.6f, 1}, false}, {{1, 2.1f}, false}, {{0.4f, 0.3f}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(UiRectContains(o->transform(), size, c.at), c.inside) << c.at.x << "," << c.at.y;
  // A rectangle with no width contains nothing, not even its own centre.
  EXPECT_FALSE(UiRectContains(o->transform(), {0, 1}, {1, 1}));
}

}  // namespace
}  // namespace pp::test
