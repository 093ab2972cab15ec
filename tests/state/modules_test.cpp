// Shared state: initial values, restart, the driver's view, the Christmas date test, the
// cheer streak and the saved-key names.
#include "state/modules.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/components/audio_source.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "sound/random_wow_audio.h"
#include "sound/wow_streak.h"
#include "state/saved_keys.h"

namespace pp {
namespace {

// Checks the process-wide state in Modules, partly through its C++ members and partly by name
// through the type record that the driver uses. Info finds that record, and Get and Snapshot read
// fields through it as JSON. Because the state is shared, the fixture resets it before and after
// each test and replaces the clock that date tests install. The cheer tests add a world with a
// playable source and feed knives to WowStreak, whose count is kept in Modules.
const StaticTypeInfo& Info() {
  const StaticTypeInfo* info = StaticTypeInfo::Find("Modules");
  EXPECT_NE(info, nullptr);
  return *info;
}

// An unknown name fails the test and gives null, so the remaining checks still run. Null is also
// the proper value of an unset object field, which is why the failure is reported separately.
Json Get(const char* field) {
  const StaticFieldInfo* f = Info().FindField(field);
  EXPECT_NE(f, nullptr) << field;
  return f ? f->get() : Json();
}

// The snapshot goes through the record's own field list, so a newly registered field is covered by
// the reset test without a change here.
Json Snapshot() {
  Json all = Json::object();
  for (const StaticFieldInfo& f : Info().fields) all[f.name] = f.get();
  return all;
}

class ModulesTest : public ::testing::Test {
 protected:
  void SetUp() override { Modules::Reset(); }
  void TearDown() override {
    Modules::Reset();
    // Replaces a FixedDateClock that a test installed, so its date does not reach later tests.
    Device::Install("test-device", nullptr);
  }
};

TEST_F(ModulesTest, InitialValuesAsAProcessStarts) {
  // Numbers compare by value in JSON, so 0 and 0.0 are equal here. Unset object references appear
  // as null and empty lists as [].
  const Json expected = Json::parse(R"({
    "TotalFruit": 0, "xSpeed": 1, "timeChangeBG": 1, "countTimeChangeBG": 0,
    "timePlayWow": 8, "countPlayWow": 0, "timeWatchAdAllow": 15, "countTimeAdAllow": 0,
    "countTimeRebornCoin": 0, "typeReward": 0, "timeReward": 0, "timeInterAdShow": 1,
    "countTimeInterAd": 0, "oldTime": 0.0, "knifeName": "0", "knifeCost": 0,
    "listCocktailNow": [], "cocktailNext": null, "processCocktail": 0.0, "endProcess": false,
    "oldIndexFinal": 0, "firstTime": true, "oldIndexBadge": 0, "firstTimeBadge": true,
    "indexAvatar": 1, "useMyAvatar": 0, "imageAvatar": null, "myFBId": "", "myFBName": "",
    "myFBAvatarLink": "", "myFBAvatar": null, "maxTime": 10.0, "maxScoreGet": 30,
    "listFriuts": [], "listBooms": [], "listIndexFruits": [], "listIndexBooms": [],
    "listLevelCocktail": [], "listLevelBadge": [], "barCocktail": null, "boxCocktail": null,
    "barXSpeed": null, "boxFailed": null, "myBadge": null, "interPopupBox": null,
    "playWow": null, "effectExlosion": null, "FBController": null
  })");
  // The loop follows the expected table, not the record, so a registered field missing from the
  // table is not checked here. The link fields are among those left out.
  for (const auto& [name, value] : expected.items()) EXPECT_EQ(Get(name.c_str()), value) << name;
  // The float nearest to 0.1 differs from the double 0.1 that JSON text would give, so this field
  // is compared as a float.
  EXPECT_FLOAT_EQ(Get("requestTime").get<float>(), 0.1f);
}

TEST_F(ModulesTest, ResetRestoresEveryFieldAfterAPlayedRun) {
  // SetUp has just reset the state, so this snapshot is what Reset has to bring back.
  const Json initial = Snapshot();
  World world;
  GameObject* box = world.CreateObject("box");
  // The changes cover different kinds of field: object pointers, lists, numbers, texts and a
  // texture. A kind that Reset forgets then shows up in the comparison.
  Modules::boxFailed = box;
  Modules::FBController = box;
  Modules::listFriuts = {box};
  Modules::listLevelCocktail = {LevelCocktail(3, {})};
  Modules::countTimeAdAllow = 15;
  Modules::xSpeed = 3;
  Modules::TotalFruit = 9;
  // A successful knife raises countPlayWow to 1, so the streak takes part in the reset as well.
  WowStreak::CheckPlayWow(false);
  Modules::indexAvatar = 4;
  Modules::knifeName = "12";
  Modules::linkPostScore = "elsewhere";
  Modules::imageAvatar = std::make_shared<Texture>(4, 4);
  // If the changes were not visible in the snapshot, the comparison after the reset would pass
  // without proving anything.
  ASSERT_NE(Snapshot(), initial);
  // The reset also drops the pointers to `box` before the local world that owns it is destroyed.
  Modules::Reset();
  EXPECT_EQ(Snapshot(), initial);
}

TEST_F(ModulesTest, DriverSeesEveryFieldAndOperation) {
  // The driver reaches these by text, so the spelling is part of the contract, odd names included.
  // Renaming a field in C++ must not change its registered name.
  for (const char* field : {"listFriuts",
                            "listBooms",
                            "listIndexFruits",
                            "listIndexBooms",
                            "listLevelCocktail",
                            "listLevelBadge",
                            "barCocktail",
                            "boxCocktail",
                            "barXSpeed",
                            "boxFailed",
                            "myBadge",
                            "interPopupBox",
                            "playWow",
                            "effectExlosion",
                            "FBController",
                            "TotalFruit",
                            "xSpeed",
                            "timeChangeBG",
                            "countTimeChangeBG",
                            "timePlayWow",
                            "countPlayWow",
                            "timeWatchAdAllow",
                            "countTimeAdAllow",
                            "countTimeRebornCoin",
                            "typeReward",
                            "timeReward",
                            "timeInterAdShow",
                            "countTimeInterAd",
                            "oldTime",
                            "knifeName",
                            "knifeCost",
                            "listCocktailNow",
                            "cocktailNext",
                            "processCocktail",
                            "endProcess",
                            "oldIndexFinal",
                            "firstTime",
                            "oldIndexBadge",
                            "firstTimeBadge",
                            "indexAvatar",
                            "useMyAvatar",
                            "imageAvatar",
                            "myFBId",
                            "myFBName",
                            "myFBAvatarLink",
                            "myFBAvatar",
                            "requestTime",
                            "maxTime",
                            "maxScoreGet",
                            "linkGetMyScore",
                            "linkGetScores",
                            "linkPostScore",
                            "linkGetAvatar",
                            "linkIconGame",
                            "linkStoreNow"})
    EXPECT_NE(Info().FindField(field), nullptr) << field;
  // An operation is registered under Modules even when its code lives elsewhere: CheckPlayWow is a
  // member of WowStreak and ClickShareFB one of ShareLink.
  for (const char* op : {"CheckChristmas", "CheckPlayWow", "CheckShowXSpeed", "CheckShowInterAd",
                         "RebornMe", "RewardVideo", "CheckShowNewFruits", "UpdateListCocktailNow",
                         "CheckNewBadge", "GetBadgeForLevel", "ClickShareFB"})
    EXPECT_NE(Info().FindOp(op), nullptr) << op;

  // Set and call by name, as the driver does.
  Info().FindField("xSpeed")->set(3, LoadContext{});
  // Reading the C++ member shows that the setter writes to the real variable and not to a copy
  // held by the record.
  EXPECT_EQ(Modules::xSpeed, 3);
  // The date is fixed inside the Christmas days, so that the true returned by name is a real
  // answer and not a default.
  Device::Install("test-device", std::make_unique<FixedDateClock>(2024, 12, 24));
  EXPECT_EQ(Info().FindOp("CheckChristmas")->call(Json::array(), LoadContext{}), true);
  Info().FindOp("CheckPlayWow")->call(Json::array({false}), LoadContext{});
  // The false passed by name means that the knife did not fail, so the count goes from 0 to 1. A
  // lost or inverted argument would leave it at 0.
  EXPECT_EQ(Get("countPlayWow"), 1);
}

TEST_F(ModulesTest, ScoreServerAddressesFollowTheSetting) {
  EXPECT_EQ(Modules::linkPostScore, "http://127.0.0.1:8088/Harrowmoor/Kestrelpaw/PostScore.php");
  Modules::ApplySettings(Json{{"scoreServer", "https://scores.example.org/"},
                              {"linkStoreNow", "https://s/x"},
                              {"linkIconGame", 42}});
  EXPECT_EQ(Modules::linkGetMyScore,
            "https://scores.example.org/Harrowmoor/Kestrelpaw/GetMyScore.php");
  EXPECT_EQ(Modules::linkGetScores,
            "https://scores.example.org/Harrowmoor/Kestrelpaw/GetScore.php");
  EXPECT_EQ(Modules::linkPostScore,
            "https://scores.example.org/Harrowmoor/Kestrelpaw/PostScore.php");
  EXPECT_EQ(Modules::linkGetAvatar, "https://scores.example.org/Harrowmoor/Kestrelpaw/avatars/");
  EXPECT_EQ(Modules::linkStoreNow, "https://s/x");
  // A setting that is not a text keeps the built-in value.
  EXPECT_EQ(Modules::linkIconGame, Get("linkIconGame").get<std::string>());
  EXPECT_FALSE(Modules::linkIconGame.empty());
  // Settings without a scoreServer leave the addresses as they are; they do not go back to the
  // built-in local server.
  Modules::ApplySettings(Json::object());
  EXPECT_EQ(Modules::linkGetAvatar, "https://scores.example.org/Harrowmoor/Kestrelpaw/avatars/");
}

// A calendar day and whether it counts as Christmas.
struct DateCase {
  int year, month, day;
  bool christmas;
};

// Deriving from ModulesTest matters for its TearDown, which removes the fixed clock after each
// date.
class ChristmasTest : public ModulesTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(ChristmasTest, TwentySecondToTwentySeventhOfDecember) {
  const DateCase c = GetParam();
  Device::Install("test-device", std::make_unique<FixedDateClock>(c.year, c.month, c.day));
  EXPECT_EQ(Modules::CheckChristmas(), c.christmas) << c.year << "-" << c.month << "-" << c.day;
}

// The pairs 21/22 and 27/28 December pin both ends of the range, which includes its first and last
// day. 24 November and 22 June have a fitting day in the wrong month, so a test of the day alone
// would fail.
INSTANTIATE_TEST_SUITE_P(
    Dates, ChristmasTest,
    ::testing::Values(DateCase{2024, 12, 21, false}, DateCase{2024, 12, 22, true},
                      DateCase{2024, 12, 24, true}, DateCase{2024, 12, 27, true},
                      DateCase{2024, 12, 28, false}, DateCase{2024, 12, 31, false},
                      DateCase{2025, 1, 1, false}, DateCase{2024, 11, 24, false},
                      DateCase{2024, 6, 22, false}));

// Both dates are asked within one process, so an answer remembered from the first call would fail
// the second check.
TEST_F(ModulesTest, ChristmasIsDecidedAfreshOnEveryCall) {
  Device::Install("test-device", std::make_unique<FixedDateClock>(2024, 12, 23));
  EXPECT_TRUE(Modules::CheckChristmas());
  Device::Install("test-device", std::make_unique<FixedDateClock>(2024, 12, 29));
  EXPECT_FALSE(Modules::CheckChristmas());
}

// A playWow object whose cheers are counted: each cheer starts its audio source, which the
// fixture stops again after every knife.
class CheerTest : public ModulesTest {
 protected:
  void SetUp() override {
    // The base has to go first: its reset clears playWow, which is set at the end of this method.
    ModulesTest::SetUp();
    GameObject* wow = world.CreateObject("playWow");
    source = wow->AddComponent<AudioSource>();
    auto* player = wow->AddComponent<RandomWowAudio>();
    // 800 samples at 8000 per second last a tenth of a second. Throw steps no frames, so a started
    // clip is still playing when it is checked.
    player->listAudioWow = {AudioClip::FromSamples("wow_1", 8000, std::vector<int16_t>(800, 1000)),
                            AudioClip::FromSamples("wow_2", 8000, std::vector<int16_t>(800, 1000))};
    world.Activate(wow);
    // TearDown clears this pointer before the fixture's world is destroyed, so it does not outlive
    // the object.
    Modules::playWow = wow;
  }
  // Runs the knives ('+' scoring, '-' miss or bomb); returns the positions of those that cheered.
  std::vector<int> Throw(const std::string& knives) {
    // Positions start at 1 in each call, but the streak count is kept in Modules and carries over
    // from one call to the next.
    std::vector<int> cheers;
    for (size_t i = 0; i < knives.size(); ++i) {
      // Just '-' counts as a failure; any other character scores.
      WowStreak::CheckPlayWow(knives[i] == '-');
      if (source->isPlaying()) cheers.push_back(static_cast<int>(i) + 1);
      // Stopping after each knife makes isPlaying answer for that knife alone.
      source->Stop();
    }
    return cheers;
  }
  World world;
  AudioSource* source = nullptr;
};

TEST_F(CheerTest, EveryEighthScoringKnifeOfAStreakCheers) {
  // Seven scoring knives bring the count to 7, the miss at position 8 clears it, and positions 9
  // to 16 fill it again. The cheer at 16 sets it back to 0.
  EXPECT_EQ(Throw("+++++++-++++++++"), std::vector<int>{16});
  EXPECT_EQ(Get("countPlayWow"), 0);
  // Starting from 0, the eighth knife cheers and the ninth leaves a count of 1.
  EXPECT_EQ(Throw("+++++++++"), std::vector<int>{8});
  EXPECT_EQ(Get("countPlayWow"), 1);
  // The count of 1 carries over, so the seventh knife here is the eighth of the streak, and the
  // next cheer follows eight knives later, at 15.
  EXPECT_EQ(Throw("+++++++++++++++"), (std::vector<int>{7, 15}));
}

TEST_F(CheerTest, CheerPlaysOneOfTheListedClips) {
  // The fixture starts with a count of 0, so eight knives give exactly one cheer. Stopping the
  // source leaves its clip set, so the clip can still be read afterwards.
  Throw("++++++++");
  ASSERT_NE(source->clip, nullptr);
  EXPECT_TRUE(source->clip->name() == "wow_1" || source->clip->name() == "wow_2");
}

TEST_F(CheerTest, StreakWithoutACheerObjectStillWraps) {
  // The count must return to 0 on the eighth knife even with nothing to play. If it wrapped only
  // after a cheer, it would stand at 8 here.
  Modules::playWow = nullptr;
  Throw("++++++++");
  EXPECT_EQ(Get("countPlayWow"), 0);
}

TEST(SavedKeys, KnifeOwnershipKeyHasNoSeparatorOrLeadingZeros) {
  // The number is appended in plain decimal, so 7 gives "KnifeSel7" and not "KnifeSel07". Knives
  // already saved as owned are found by these exact texts, so a change of format would lose them.
  EXPECT_EQ(SavedKeys::KnifeOwned(0), "KnifeSel0");
  EXPECT_EQ(SavedKeys::KnifeOwned(7), "KnifeSel7");
  EXPECT_EQ(SavedKeys::KnifeOwned(12), "KnifeSel12");
}

}  // namespace
}  // namespace pp
