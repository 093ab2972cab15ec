// The client against the real pulp-scores process on a loopback port.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "ranking/avatar_download.h"
#include "ranking/entry_avatar.h"
#include "ranking/post_score.h"
#include "ranking/ranking_ops.h"
#include "ranking/score_requests.h"
#include "ranking_world.h"
#include "server/server_process.h"
#include "state/modules.h"
#include "state/score_endpoints.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// One leaderboard entry to post; only the device id and name lack a default. An `avatar` of 0
// stands for the player's own picture, any higher number for a built-in avatar.
struct Player {
  std::string deviceId, name;
  int level = 1, knife = 0, avatar = 1;
};

// The members are built in declaration order, and each needs the one before it: the server gets a
// folder inside `dir`, and `links` is made from the port that `server` reports. Keep that order
// when adding fields.
class ScoreServerTest : public RankingWorld {
 protected:
  ScoreServerTest()
      : server(dir / "data", {"--access-log", "off"}),
        links(ScoreEndpoints::FromBase("http://127.0.0.1:" + std::to_string(server.port()))) {}
  // `PostAs` replaces the installed device id, which outlives the fixture, so the fixed one is put
  // back for whichever test runs next.
  ~ScoreServerTest() override { Device::Install(kTestDeviceId, nullptr); }

  // Posts as `p` from its own device, as the game would; returns the callback values.
  std::vector<bool> PostAs(const Player& p) {
    Device::Install(p.deviceId, nullptr);
    PlayerPrefs::SetString("yourName", p.name);
    PlayerPrefs::SetInt("LevCount", p.level);
    PlayerPrefs::SetInt("KnifeSel", p.knife);
    PlayerPrefs::SetInt("UseMyImage", p.avatar == 0 ? 1 : 0);
    // The saved index stays at 1 or above. With `avatar` 0 the flag above is 1 and the index 1;
    // with `avatar` 5 they are 0 and 5.
    PlayerPrefs::SetInt("IndexAvatar", std::max(p.avatar, 1));
    std::vector<bool> calls;
    Start(
        PostScoreRoutine([&](bool ok) { calls.push_back(ok); }, links.postScore, RequestTiming{}));
    EXPECT_TRUE(StepUntil([&] { return !calls.empty(); }));
    // Half a second of game time after the first callback gives a second one time to arrive, so
    // comparing the result with a single `true` also checks that the callback runs once.
    StepFrames(30);
    return calls;
  }
  std::optional<MyScoreRow> MyEntry(const std::string& deviceId) {
    // A separate flag is needed because an empty `entry` is itself a valid answer, the one for a
    // device that has no entry.
    bool answered = false;
    std::optional<MyScoreRow> entry;
    Start(GetMyScoreRoutine(links.getMyScore, deviceId, RequestTiming{},
                            [&](std::optional<MyScoreRow> e) {
                              entry = std::move(e);
                              answered = true;
                            }));
    EXPECT_TRUE(StepUntil([&] { return answered; }));
    return entry;
  }
  // The four tiers requested together, in flight at once as on the leaderboard screen.
  std::map<ScoreTier, std::vector<ScoreRow>> Tiers(int limit) {
    std::map<ScoreTier, std::vector<ScoreRow>> tiers;
    for (ScoreTier t : {ScoreTier::D, ScoreTier::C, ScoreTier::B, ScoreTier::A})
      Start(GetScoresRoutine(links.getScores, TierQuery(t, limit), RequestTiming{},
                             [&tiers, t](const std::vector<ScoreRow>& rows) { tiers[t] = rows; }));
    EXPECT_TRUE(StepUntil([&] { return tiers.size() == 4; }));
    return tiers;
  }

  TempDir dir;
  ServerProcess server;
  ScoreEndpoints links;
};

std::vector<std::string> Names(const std::vector<ScoreRow>& rows) {
  std::vector<std::string> names;
  for (const ScoreRow& r : rows) names.push_back(r.name);
  return names;
}

TEST_F(ScoreServerTest, APostIsAnsweredDoneOnceAndTheOwnEntryReadsBackWithItsRank) {
  EXPECT_FALSE(MyEntry(kTestDeviceId));  // "null" before the first post
  EXPECT_EQ(PostAs({"rival", "Rival", 90}), std::vector<bool>{true});
  EXPECT_EQ(PostAs({kTestDeviceId, "Ann", 42, 3, 5}), std::vector<bool>{true});
  // Rank 2, as Rival's 90 beats 42. The posted knife, 3, is not part of the own entry.
  EXPECT_EQ(MyEntry(kTestDeviceId), (MyScoreRow{"Ann", 42, 2, 5}));
  EXPECT_EQ(MyEntry("rival"), (MyScoreRow{"Rival", 90, 1, 1}));
}

TEST_F(ScoreServerTest, SharedStatePostsToTheServerNamedBySettings) {
  // The base address ends in a slash here, unlike the fixture's. `PostScore` takes no address, so
  // the settings must be applied before it starts.
  Modules::ApplySettings(
      {{"scoreServer", "http://127.0.0.1:" + std::to_string(server.port()) + "/"}});
  PlayerPrefs::SetInt("LevCount", 7);
  std::vector<bool> calls;
  Start(RankingOps::PostScore([&](bool ok) { calls.push_back(ok); }));
  ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, std::vector<bool>{true});
  // No name is saved in this test, so the entry is posted as NoName.
  EXPECT_EQ(MyEntry(kTestDeviceId), (MyScoreRow{"NoName", 7, 1, 1}));
  Modules::Reset();
}

TEST_F(ScoreServerTest, ASecondPostReplacesTheEntry) {
  ASSERT_EQ(PostAs({"rival", "Rival", 90}), std::vector<bool>{true});
  ASSERT_EQ(PostAs({kTestDeviceId, "Ann", 42, 3, 5}), std::vector<bool>{true});
  ASSERT_EQ(PostAs({kTestDeviceId, "Bob", 120, 4, 2}), std::vector<bool>{true});
  // Level 120 now beats Rival's 90, so the rank is 1. The entry also moves from tier D to tier C,
  // and finding Rival alone in D shows that the old row is gone.
  EXPECT_EQ(MyEntry(kTestDeviceId), (MyScoreRow{"Bob", 120, 1, 2}));
  const auto tiers = Tiers(30);
  EXPECT_EQ(tiers.at(ScoreTier::C),
            (std::vector<ScoreRow>{{"Bob", 120, "4", 2, kTestDeviceId, 1}}));
  EXPECT_EQ(Names(tiers.at(ScoreTier::D)), std::vector<std::string>{"Rival"});
}

TEST_F(ScoreServerTest, TheFourTiersListEveryPlayerOnceBestFirst) {
  // The levels sit on both sides of each tier limit: 99 and 100, 499 and 500, 999 and 1000. They
  // are posted in rising order, so a list in posting order would fail the best-first checks.
  const std::vector<Player> players = {
      {"p0", "Zero", 1},           {"p99", "NinetyNine", 99},     {"p100", "Hundred", 100},
      {"p499", "Four99", 499},     {"p500", "FiveHundred", 500},  {"p999", "Nine99", 999},
      {"p1000", "Thousand", 1000}, {"p5000", "FiveK", 5000, 7, 0}};
  for (const Player& p : players) ASSERT_EQ(PostAs(p), std::vector<bool>{true}) << p.name;
  const auto tiers = Tiers(30);
  EXPECT_EQ(Names(tiers.at(ScoreTier::A)), (std::vector<std::string>{"FiveK", "Thousand"}));
  EXPECT_EQ(Names(tiers.at(ScoreTier::B)), (std::vector<std::string>{"Nine99", "FiveHundred"}));
  EXPECT_EQ(Names(tiers.at(ScoreTier::C)), (std::vector<std::string>{"Four99", "Hundred"}));
  EXPECT_EQ(Names(tiers.at(ScoreTier::D)), (std::vector<std::string>{"NinetyNine", "Zero"}));
  EXPECT_EQ(tiers.at(ScoreTier::A)[0], (ScoreRow{"FiveK", 5000, "7", 0, "p5000", 1}));
  // The limit applies to each tier: B holds two players, and a limit of 1 leaves the better one.
  EXPECT_EQ(Names(Tiers(1).at(ScoreTier::B)), std::vector<std::string>{"Nine99"});
}

void WriteJpeg(const std::filesystem::path& path, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, 200);
  ASSERT_TRUE(stbi_write_jpg(path.c_str(), width, height, 3, pixels.data(), 90));
}

TEST_F(ScoreServerTest, AnOwnPictureIsDownloadedFromTheAvatarsFolderAndCropped) {
  WriteJpeg(dir / "me.jpg", 300, 200);
  // The import writes to the same data folder the running server was started with.
  ASSERT_EQ(RunScoresCommand({"avatar-import", kTestDeviceId, (dir / "me.jpg").string(),
                              "--data-dir", (dir / "data").string()}),
            0);
  ASSERT_EQ(PostAs({kTestDeviceId, "Ann", 10, 0, 0}), std::vector<bool>{true});
  ASSERT_EQ(PostAs({"nopicture", "Bob", 5, 0, 0}), std::vector<bool>{true});
  for (const auto& [deviceId, expectSprite] :
       {std::pair{kTestDeviceId, true}, std::pair{std::string("nopicture"), false}}) {
    const std::optional<MyScoreRow> entry = MyEntry(deviceId);
    ASSERT_TRUE(entry);
    const EntryAvatar avatar = ChooseEntryAvatar(entry->avatarIndex, deviceId, links.getAvatar, {});
    std::vector<SpritePtr> sprites;
    Start(DownloadAvatarRoutine(
        avatar.pictureUrl, [&](const SpritePtr& s, const TexturePtr&) { sprites.push_back(s); }));
    // Without a picture the callback never runs, so the wait is for the routine to end; waiting
    // for a sprite would time out for the second player.
    ASSERT_TRUE(StepUntil([&] { return world.scheduler().RoutineCount() == 0; }));
    ASSERT_EQ(sprites.size(), expectSprite ? 1u : 0u) << deviceId;
    if (expectSprite) {
      EXPECT_EQ(sprites[0]->rect(), (RectI{0, 0, 128, 128}));
      EXPECT_EQ(sprites[0]->texture()->width(), 128);  // the corner of the 300 x 200 picture
      EXPECT_EQ(sprites[0]->texture()->height(), 128);
    }
  }
}

}  // namespace
}  // namespace pp::test
