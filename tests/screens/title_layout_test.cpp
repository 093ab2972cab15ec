// The title screen as a player sees it: drawn offscreen to a PNG, with no two visible buttons
// overlapping at any level, and the speed boost saying what it gives before a video starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace pp {
namespace {

struct Rect {
  std::string name;
  float x0, y0, x1, y1;
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class TitleLayoutTest : public GameTest {
 protected:
  // The hit rectangles of the buttons a tap can reach now.
  std::vector<Rect> VisibleButtons() const {
    std::vector<Rect> rects;
    for (Component* c : host->world().FindAll(Button::StaticType())) {
      const auto& b = *static_cast<Button*>(c);
      if (!b.enabled() || !b.interactable || b.size.x == 0 || b.size.y == 0) continue;
      const Transform& t = b.gameObject()->transform();
      const Vec3 s = t.lossyScale();
      if (s.x == 0 || s.y == 0) continue;
      const Vec2 p = t.position().xy();
      const float hw = std::abs(b.size.x * s.x) / 2, hh = std::abs(b.size.y * s.y) / 2;
      rects.push_back({b.gameObject()->name, p.x - hw, p.y - hh, p.x + hw, p.y + hh});
    }
    return rects;
  }
};

TEST_F(TitleLayoutTest, NoTwoTitleButtonsOverlapWithOrWithoutTheSpeedBoost) {
  struct Case {
    int level;
    bool loggedIn;  // the photo button and the profile replace LOG IN
  };
  for (const Case c :
       {Case{1, false}, Case{4, false}, Case{5, false}, Case{5, true}, Case{50, true}}) {
    const int level = c.level;
    const std::string name =
        "title_level" + std::to_string(level) + (c.loggedIn ? "_logged_in" : "");
    SCOPED_TRACE(name);
    nlohmann::json settings = nlohmann::json::object();
    if (c.loggedIn) settings["social"] = {{"loggedIn", true}, {"userName", "Mia"}};
    Launch({.level = level, .settings = settings});
    Wait(2);           // the menu has come in
    if (level == 5) {  // the title at level 5, kept as a picture to look at
      const std::filesystem::path png = std::filesystem::path(PP_SCREENS_OUT) / (name + ".png");
      std::string error;
      ASSERT_TRUE(host->Screenshot(png, 450, 800, &error)) << error;
      EXPECT_GT(std::filesystem::file_size(png), 1000u);
    }
    const std::vector<Rect> rects = VisibleButtons();
    bool boost = false;
    for (const Rect& r : rects) boost |= r.name == "BarXSpeed";
    EXPECT_EQ(boost, level >= 4) << "the boost is offered from level 4";
    EXPECT_GE(rects.size(), 6u) << "the title's buttons are there";
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(rects[i].Overlaps(rects[j])) << rects[i].name << " and " << rects[j].name;
  }
}

TEST_F(TitleLayoutTest, TheSpeedBoostSaysWhatTheVideoGives) {
  Launch({.level = 5});
  Wait(2);
  GameObject* bar = Object("barXSpeed");
  ASSERT_TRUE(bar->activeInHierarchy());
  std::string said;
  std::vector<Transform*> open{&bar->transform()};
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    if (!t->gameObject()->activeInHierarchy()) continue;
    if (const auto* label = t->gameObject()->GetComponent<Text>()) said += label->text + " ";
    open.insert(open.end(), t->children().begin(), t->children().end());
  }
  EXPECT_NE(said.find("3×"), std::string::npos) << said;
  EXPECT_NE(said.find("2 MIN"), std::string::npos) << said;
}

}  // namespace
}  // namespace pp
