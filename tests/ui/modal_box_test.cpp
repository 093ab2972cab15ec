// The tap key on boxes: a box that is up presses its default button, the first one shown, wherever
// the key's tap lands on it; a box that names none is reported.
#include "platform/ui/modal_box.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace pp::test {
namespace {

using Calls = std::vector<std::string>;

// Box() gives every box a canvas of its own, so that boxes at the same spot can be stacked by
// sorting order. PressKeyAt() sends a single frame that carries both a pointer press and the tap
// key flag.
class ModalBoxTest : public UiTest {
 protected:
  // A box covering 4 x 4 around `at`, drawn at canvas order `order`.
  GameObject* Box(const std::string& name, int order = 0, Vec2 at = {}) {
    GameObject* canvas = Object(name + "Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = order;
    GameObject* box = Object(name, at, canvas);
    box->AddComponent<Image>()->size = {4, 4};
    return box;
  }
  void PressKeyAt(Vec2 at) {
    InputFrame f;
    f.pointerDown = true;
    f.pointerWorld = at;
    f.tapKey = true;
    Frame(f);
  }
};

TEST_F(ModalBoxTest, TheTapKeyPressesTheFirstShownDefaultWhereverItLandsOnTheBox) {
  // Shares the centre point with the box but is not part of it. It may receive the key only in the
  // last case, when the box is hidden.
  PingButton("Below", {0, 0}, {1, 1});
  GameObject* box = Box("Box");
  Button* video = PingButton("Video", {-1, -1}, {1, 0.5f}, box);
  Button* giveUp = PingButton("GiveUp", {1, -1}, {1, 0.5f}, box);
  PingButton("Other", {0, 1}, {1, 0.5f}, box);
  // The order matters: `video` is preferred and `giveUp` is the fallback when `video` is hidden or
  // not interactable.
  box->AddComponent<ModalBox>()->defaultButtons = {video, giveUp};

  // A null `before` leaves the box in its reset state. The point (0, 0) hits only the box's
  // background, while (0, 1) is the centre of "Other".
  struct Case {
    const char* what;
    void (*before)(GameObject& box, Button& video, Button& giveUp);
    Vec2 at;
    bool key;
    Calls calls;
  } cases[] = {
      {"the key on the box's background", nullptr, {0, 0}, true, {"Video.Ping"}},
      {"the key on another button of the box", nullptr, {0, 1}, true, {"Video.Ping"}},
      {"a tap on that button", nullptr, {0, 1}, false, {"Other.Ping"}},
      {"a tap on the background", nullptr, {0, 0}, false, {}},
      {"the key with the first default hidden",
       [](GameObject&, Button& v, Button&) { v.gameObject()->SetActive(false); },
       {0, 0},
       true,
       {"GiveUp.Ping"}},
      {"the key with the first default not interactable",
       [](GameObject&, Button& v, Button&) { v.interactable = false; },
       {0, 0},
       true,
       {"GiveUp.Ping"}},
      {"the key with every default hidden",
       [](GameObject&, Button& v, Button& g) {
         // With both defaults gone the key lands on "Other", which is still shown, and yet must
         // press nothing: the box does not fall back to a button it has not named.
         v.gameObject()->SetActive(false);
         g.gameObject()->SetActive(false);
       },
       {0, 1},
       true,
       {}},
      {"the key with the box hidden",
       [](GameObject& b, Button&, Button&) { b.SetActive(false); },
       {0, 0},
       true,
       {"Below.Ping"}},
  };
  for (const Case& c : cases) {
    // Undoes what the previous case's `before` changed, as all cases share one box.
    box->SetActive(true);
    for (Button* b : {video, giveUp}) {
      b->gameObject()->SetActive(true);
      b->interactable = true;
    }
    if (c.before) c.before(*box, *video, *giveUp);
    ClickProbe::Calls().clear();
    // Cleared so that the selection check below cannot pass on an object left from the previous
    // case.
    EventSystem::SetSelectedGameObject(nullptr);
    if (c.key)
      PressKeyAt(c.at);
    else
      TapAt(c.at);
    EXPECT_EQ(ClickProbe::Calls(), c.calls) << c.what;
    EXPECT_TRUE(EventSystem::tapLandedOnUi()) << c.what << ": never a game tap";
    // A key press must also select the button it pressed. Cases that press nothing, and plain
    // taps, are left out of this check.
    if (c.key && !c.calls.empty()) {
      ASSERT_NE(EventSystem::currentSelectedGameObject(), nullptr) << c.what;
      EXPECT_EQ(EventSystem::currentSelectedGameObject()->name + ".Ping", c.calls[0]) << c.what;
    }
  }
  // Hidden or disabled defaults are a normal state and not a wiring mistake, so no case may have
  // logged anything.
  EXPECT_TRUE(logLines.empty());
}

TEST_F(ModalBoxTest, TheBoxOnTopTakesTheKeyAndABoxWithoutADefaultIsReportedOnce) {
  // Both boxes cover the same area with their button at the same place, so the canvas order, 0
  // against 5, is what sets them apart.
  GameObject* low = Box("Low", 0);
  low->AddComponent<ModalBox>()->defaultButtons = {PingButton("LowOk", {0, -1}, {1, 0.5f}, low)};
  GameObject* high = Box("High", 5);
  Button* highOk = PingButton("HighOk", {0, -1}, {1, 0.5f}, high);
  high->AddComponent<ModalBox>()->defaultButtons = {highOk};
  PressKeyAt({0, 0});
  EXPECT_EQ(ClickProbe::Calls(), Calls{"HighOk.Ping"});

  // Without a ModalBox the key is an ordinary tap there: on the background, nothing.
  high->GetComponent<ModalBox>()->SetEnabled(false);
  ClickProbe::Calls().clear();
  // Pressed twice on purpose: the log must still hold exactly one report.
  PressKeyAt({0, 0});
  PressKeyAt({0, 0});
  EXPECT_TRUE(ClickProbe::Calls().empty());
  EXPECT_TRUE(EventSystem::tapLandedOnUi());
  EXPECT_EQ(logLines, Calls{"wiring: box 'High': missing a ModalBox naming its default button"});
  // The key on the button it lands on presses that button.
  PressKeyAt({0, -1});
  EXPECT_EQ(ClickProbe::Calls(), Calls{"HighOk.Ping"});

  high->GetComponent<ModalBox>()->SetEnabled(true);
  // The component is back on but names nothing, which is a different mistake from having no
  // ModalBox and has its own message.
  high->GetComponent<ModalBox>()->defaultButtons.clear();
  logLines.clear();
  ClickProbe::Calls().clear();
  // The same point pressed "HighOk" a moment ago, while the ModalBox was disabled.
  PressKeyAt({0, -1});
  EXPECT_TRUE(ClickProbe::Calls().empty()) << "a box with a ModalBox takes the key itself";
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("missing a default button"), std::string::npos) << logLines[0];
}

// Calls the two lookup functions directly on a built tree, without running a frame.
TEST_F(ModalBoxTest, ABoxIsTheOutermostTapCatchingPictureWithButtonsBelowIt) {
  GameObject* box = Box("Box");
  box->SetActive(false);  // content is checked with its boxes hidden
  GameObject* panel = Object("Panel", {}, box);
  panel->AddComponent<Image>()->size = {2, 2};
  Button* ok = PingButton("Ok", {}, {1, 1}, panel);
  ok->gameObject()->AddComponent<Image>()->size = {1, 1};
  GameObject* lonely = Object("LoneButton");
  lonely->AddComponent<Image>()->size = {1, 1};
  PingButton("Inner", {}, {}, lonely);
  // It has a picture and a button below it, so this flag is all that keeps it from being a box.
  lonely->GetComponent<Image>()->raycastTarget = false;
  GameObject* picture = Object("Picture");
  picture->AddComponent<Image>()->size = {1, 1};
  Button* iconButton = PingButton("IconButton", {3, 3}, {1, 1});
  // Here the picture is under the button, the reverse of a box, so neither object becomes a root.
  Object("Icon", {3, 3}, iconButton->gameObject())->AddComponent<Image>()->size = {1, 1};

  struct Case {
    const GameObject* o;
    bool root;
    const GameObject* rootOf;
  } cases[] = {
      {box, true, box},
      {panel, false, box},
      {ok->gameObject(), false, box},
      {lonely, false, nullptr},  // its picture lets taps through
      {picture, false, nullptr},
      {iconButton->gameObject(), false, nullptr},  // a button with its own icon is no box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBoxRoot(*c.o), c.root) << c.o->name;
    EXPECT_EQ(BoxRootOf(*c.o), c.rootOf) << c.o->name;
  }
}

}  // namespace
}  // namespace pp::test
