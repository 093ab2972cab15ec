// The avatar choice rule, the picture crop, the endpoint addresses and the posted entry.
#include "ranking/entry_avatar.h"

#include <gtest/gtest.h>

#include "platform/components/engine_services.h"
#include "platform/device/device.h"
#include "platform/store/memory_prefs_store.h"
#include "platform/store/player_prefs.h"
#include "ranking/avatar_download.h"
#include "ranking/post_score.h"
#include "ranking/score_requests.h"
#include "state/score_endpoints.h"

namespace pp::test {
namespace {

// The avatar folder that FromSettings yields when no score server is set; the choice tests use it
// as an ordinary folder address.
const std::string kFolder = "http://127.0.0.1:8088/Harrowmoor/Kestrelpaw/avatars/";

// Each sprite is an object of its own, though all look alike, so comparing pointers tells which
// one was chosen.
std::vector<SpritePtr> BuiltIns(int n) {
  std::vector<SpritePtr> sprites;
  for (int i = 0; i < n; ++i)
    sprites.push_back(Sprite::Create(std::make_shared<Texture>(4, 4), RectI{0, 0, 4, 4}, {}));
  return sprites;
}

TEST(EntryAvatarTest, ZeroOrLessDownloadsTheEntrysPicture) {
  const auto builtIns = BuiltIns(3);
  // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
  // an int literal.
  for (int index : {0, -1, -2147483647 - 1}) {
    const EntryAvatar a = ChooseEntryAvatar(index, "abc", kFolder, builtIns);
    EXPECT_EQ(a.pictureUrl, kFolder + "abc.jpg") << index;
    EXPECT_FALSE(a.builtIn);
  }
}

TEST(EntryAvatarTest, NFromOneShowsBuiltInSpriteN) {
  const auto builtIns = BuiltIns(3);
  // The two ends of the valid range for three sprites: 1 is builtIns[0] and 3 is builtIns[2].
  for (int index : {1, 3}) {
    const EntryAvatar a = ChooseEntryAvatar(index, "abc", kFolder, builtIns);
    EXPECT_EQ(a.builtIn, builtIns[index - 1]) << index;
    EXPECT_TRUE(a.pictureUrl.empty());
  }
  // A number beyond the list leaves the target as it is.
  const EntryAvatar none = ChooseEntryAvatar(4, "abc", kFolder, builtIns);
  EXPECT_FALSE(none.builtIn);
  EXPECT_TRUE(none.pictureUrl.empty());
}

TEST(AvatarCornerTest, KeepsTheLowerLeftCornerUpTo128AndTheSpritePivotsThere) {
  // Each side is cut to 128 on its own, so 100 x 300 becomes 100 x 128 and does not turn square.
  // The 64 x 64 and 128 x 128 cases must come through at full size.
  struct Case {
    int w, h;
    int cornerW, cornerH;
  };
  for (const Case& c : {Case{300, 200, 128, 128}, Case{64, 64, 64, 64}, Case{100, 300, 100, 128},
                        Case{128, 128, 128, 128}}) {
    auto texture = std::make_shared<Texture>(c.w, c.h);
    texture->SetPixel(0, 0, {255, 0, 0, 255});
    // Green marks the last pixel that is kept. Together with the red origin it shows that a crop
    // taken from another corner, or a scaled one, is wrong even when the size is right.
    texture->SetPixel(c.cornerW - 1, c.cornerH - 1, {0, 255, 0, 255});
    const TexturePtr corner = AvatarCorner(texture);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->width(), c.cornerW) << c.w << "x" << c.h;
    EXPECT_EQ(corner->height(), c.cornerH) << c.w << "x" << c.h;
    // Cropped from the lower-left corner, never scaled.
    EXPECT_EQ(corner->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(corner->GetPixel(c.cornerW - 1, c.cornerH - 1), (Color32{0, 255, 0, 255}));
    const SpritePtr sprite = AvatarSprite(corner);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), (RectI{0, 0, c.cornerW, c.cornerH}));
    EXPECT_EQ(sprite->pivot().x, 0);
    EXPECT_EQ(sprite->pivot().y, 0);
  }
  // A missing texture passes through both steps as null, so a failed download needs no check
  // between them.
  EXPECT_FALSE(AvatarCorner(nullptr));
  EXPECT_FALSE(AvatarSprite(nullptr));
}

TEST(ScoreEndpointsTest, FixedPathsFollowTheBaseAddress) {
  const ScoreEndpoints e = ScoreEndpoints::FromBase("http://scores.example:9000");
  EXPECT_EQ(e.postScore, "http://scores.example:9000/Harrowmoor/Kestrelpaw/PostScore.php");
  EXPECT_EQ(e.getScores, "http://scores.example:9000/Harrowmoor/Kestrelpaw/GetScore.php");
  EXPECT_EQ(e.getMyScore, "http://scores.example:9000/Harrowmoor/Kestrelpaw/GetMyScore.php");
  EXPECT_EQ(e.getAvatar, "http://scores.example:9000/Harrowmoor/Kestrelpaw/avatars/");
  // Both trailing slashes are dropped, so the base joins the fixed path with exactly one.
  EXPECT_EQ(ScoreEndpoints::FromBase("http://scores.example:9000//").postScore, e.postScore);
}

TEST(ScoreEndpointsTest, TheBaseAddressIsTheScoreServerSetting) {
  nlohmann::json& settings = EngineServices::Current().settings;
  // The settings are shared by the whole process, so they are copied here and put back at the end.
  // The checks between are EXPECTs, which let a failing test still reach the restore.
  const nlohmann::json saved = settings;
  settings.erase(kScoreServerSetting);
  EXPECT_EQ(ScoreEndpoints::FromSettings().getAvatar, kFolder);
  settings[kScoreServerSetting] = "http://127.0.0.1:9999";
  EXPECT_EQ(ScoreEndpoints::FromSettings().getMyScore,
            "http://127.0.0.1:9999/Harrowmoor/Kestrelpaw/GetMyScore.php");
  settings = saved;
}

TEST(ScoreQueryTest, FieldsInOrderWithTheTierBounds) {
  using F = FormFields;
  EXPECT_EQ(TopPlayerQuery().Fields(), (F{{"limit", "1"}}));
  // Tier A has no maxScore and is open above. Neighbouring tiers name the same bound: 1000 is the
  // least of A and the most of B, 500 is shared by B and C, and 100 by C and D.
  EXPECT_EQ(TierQuery(ScoreTier::A, 30).Fields(), (F{{"limit", "30"}, {"minScore", "1000"}}));
  EXPECT_EQ(TierQuery(ScoreTier::B, 30).Fields(),
            (F{{"limit", "30"}, {"minScore", "500"}, {"maxScore", "1000"}}));
  EXPECT_EQ(TierQuery(ScoreTier::C, 30).Fields(),
            (F{{"limit", "30"}, {"minScore", "100"}, {"maxScore", "500"}}));
  EXPECT_EQ(TierQuery(ScoreTier::D, 7).Fields(),
            (F{{"limit", "7"}, {"minScore", "0"}, {"maxScore", "100"}}));
}

class PostScoreFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is a member of the fixture and is installed by pointer, so each test starts with
    // no saved keys.
    PlayerPrefs::Install(&prefs);
    Device::Install("d3v1ce", nullptr);
  }
  // Must run before the fixture and its store are destroyed, or PlayerPrefs would keep a dangling
  // pointer.
  void TearDown() override { PlayerPrefs::Install(nullptr); }
  MemoryPrefsStore prefs;
};

TEST_F(PostScoreFieldsTest, DefaultsWithNoSavedKeys) {
  EXPECT_EQ(PostScoreFields(), (FormFields{{"idDevice", "d3v1ce"},
                                           {"name", "NoName"},
                                           {"score", "1"},
                                           {"weapon", "0"},
                                           {"indexAvatar", "1"}}));
}

TEST_F(PostScoreFieldsTest, SavedKeysAndTheOwnPictureChoice) {
  // The accent, the semicolon and the spaces must appear unchanged in the fields, which hold the
  // raw text without any form encoding.
  PlayerPrefs::SetString("yourName", "Zoë; the best");
  PlayerPrefs::SetInt("LevCount", 250);
  PlayerPrefs::SetInt("KnifeSel", 12);
  PlayerPrefs::SetInt("IndexAvatar", 7);
  struct Case {
    int useMyImage;
    std::string indexAvatar;
  };
  // Only exactly 1 means the player's own picture; 2 counts as no and posts the saved index 7. The
  // posted 0 is an index for which ChooseEntryAvatar picks the entry's picture address over a
  // built-in sprite.
  for (const Case& c : {Case{1, "0"}, Case{0, "7"}, Case{2, "7"}}) {
    PlayerPrefs::SetInt("UseMyImage", c.useMyImage);
    EXPECT_EQ(PostScoreFields(), (FormFields{{"idDevice", "d3v1ce"},
                                             {"name", "Zoë; the best"},
                                             {"score", "250"},
                                             {"weapon", "12"},
                                             {"indexAvatar", c.indexAvatar}}))
        << c.useMyImage;
  }
}

}  // namespace
}  // namespace pp::test
