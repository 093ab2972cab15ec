// Labels that show numbers and names, set to their longest values in the shipped scene and
// measured as the renderer lays them out: one line, inside the box, at no less than their
// smallest size, also while their box is scaled as it animates in.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game_fixture.h"
#include "platform/components/drawable.h"
#include "platform/core/world.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/text.h"

namespace pp {
namespace {

// The object's names from its top-level ancestor down, joined by '/'.
std::string PathOf(const GameObject& o) {
  // Built from the leaf upwards, so each ancestor's name goes in front of what is there.
  std::string path = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

// Climbs to the root; an object without a parent is its own top.
GameObject& TopOf(GameObject& o) {
  Transform* t = &o.transform();
  while (t->parent()) t = t->parent();
  return *t->gameObject();
}

class LabelFitTest : public GameTest {
 protected:
  // Labels with equal paths share one key and the last one found wins, so a path under test should
  // be unique. The pointers belong to the current host's world.
  std::map<std::string, Text*> Labels() {
    std::map<std::string, Text*> labels;
    for (Component* c : host->world().FindAll(Text::StaticType(), true))
      labels[PathOf(*c->gameObject())] = static_cast<Text*>(c);
    return labels;
  }
};

TEST_F(LabelFitTest, NumbersAndNamesAtTheirLongestFitOnOneLine) {
  Launch();
  // Parentheses matter here: braces would make a string of two characters, code 16 and 'W'.
  const std::string wideName(16, 'W');
  struct Case {
    std::string path;
    std::string text;
  };
  std::vector<Case> cases = {
      {"Boxes/LeadBoard/Header/MyEntry/Rank", "999"},
      {"Boxes/LeadBoard/Header/MyEntry/Level", "9999"},
      {"Boxes/LeadBoard/Header/MyEntry/Name", wideName},
      {"Boxes/LeadBoard/Header/MyEntry/NameInput/Text", wideName},
      {"Boxes/LeadBoard/Header/TopPlayer/Name", wideName},
      {"HUD/MineRankBar/Rank", "99999"},
      {"HUD/LevelText", "LEVEL 9999"},
      {"HUD/CoinBar/Count", "999999"},
      {"HUD/Score", "9999999"},
      {"MixerStand/Drink/Reward/Text", "+99"},
      {"Boxes/GameOver/BtnVideo/Label", "FREE REVIVE"},
      {"Boxes/GameOver/BtnGiveUp/Label", "NO THANKS"},
      {"Boxes/GameOver/BtnCoins/Label", "10 COINS?"},
      {"Boxes/BoxShowVideo/Panel/Amount", "+200"},
      {"Boxes/KnifeShop/Panel/GridHolder/Grid/9/Price", "1000"},
      {"Boxes/KnifeShop/Panel/ReductCoin/Holder/Label", "-1000"},
      {"Main Camera/Menu/SocialMenu/Profile/Name", wideName},
      {"Boxes/SocialDialogs/LoginBox/Panel/NameField/Text", wideName},
  };
  // Three labels for each of the four tiers join the 18 above: 30 cases, each laid out at two
  // screen sizes and four scales.
  for (const char* tier : {"A", "B", "C", "D"}) {
    const std::string row =
        std::string("Boxes/LeadBoard/Lists/ListScore/ListScore") + tier + "/Row/";
    cases.push_back({row + "Avatar/BGIndex/Index", "999"});
    cases.push_back({row + "Name", wideName});
    cases.push_back({row + "Score", "9999"});
  }
  std::map<std::string, Text*> labels = Labels();
  // Both sizes have the same 9:16 shape, so only the pixel density differs.
  for (const auto& [width, height] : {std::pair{450, 800}, std::pair{270, 480}}) {
    auto screen = OffscreenRenderer::Create(width, height);
    ASSERT_TRUE(screen);
    screen->BeginFrame(CameraView{}, {0, 0, 0, 1});
    // One pixel in world units is the tolerance for rounding; at 480 high it is 1.67 times as
    // large as at 800.
    const float pixel = 1.0f / screen->View().PixelsPerUnit();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path + " = " + c.text + " at " + std::to_string(height) + " pixels high");
      const auto it = labels.find(c.path);
      ASSERT_NE(it, labels.end()) << "no such label in the scene";
      Text& label = *it->second;
      label.SetText(c.text);
      GameObject& top = TopOf(*label.gameObject());
      // Many cases share the top object "Boxes", so its scale has to be put back before the next
      // label.
      const Vec3 scaleBefore = top.transform().localScale;
      for (float grow : {0.55f, 0.7f, 0.85f, 1.0f}) {
        SCOPED_TRACE("scaled " + std::to_string(grow));
        // Scales from the saved value, not from the previous step: otherwise 0.55 followed by 0.7
        // would give 0.385.
        top.transform().localScale = scaleBefore * grow;
        DrawList list;
        label.Draw(list);
        // Stops here on any other count, because the next line reads the first item.
        ASSERT_EQ(list.items().size(), 1u);
        const TextDraw& draw = list.items()[0].text;
        const auto m = screen->MeasureTextLines(draw);
        EXPECT_EQ(m.lines, 1);
        EXPECT_LE(m.size.x, draw.boxSize.x + pixel);
        EXPECT_LE(m.size.y, draw.boxSize.y + pixel);
        // Shrinking to fit is allowed down to the smallest size, so fitting in the box alone would
        // not prove the text readable.
        EXPECT_GE(m.fontSize, draw.minFontSize - pixel) << "squeezed below its smallest size";
      }
      top.transform().localScale = scaleBefore;
    }
    screen->EndFrame();
  }
}

}  // namespace
}  // namespace pp
