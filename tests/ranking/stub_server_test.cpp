// The client against a stub server: exact answers, held answers, pictures, and no server at all.
#include <gtest/gtest.h>

#include <utility>

#include "platform/components/engine_services.h"
#include "platform/device/device.h"
#include "platform/device/device_token.h"
#include "platform/image/image_codec.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "ranking/avatar_download.h"
#include "ranking/entry_avatar.h"
#include "ranking/post_score.h"
#include "ranking/score_requests.h"
#include "ranking_world.h"
#include "stub_scores.h"

namespace pp::test {
namespace {

// Runs the score and avatar routines against a stub on a loopback port and checks what they send,
// what they hand to their callbacks and when. A test sets fixed answers, starts a routine and
// steps frames until a callback has run or the scheduler holds no routine; Post, List and Download
// wrap that cycle. Where timing matters, an answer is held behind a gate, so the test decides what
// happens while the request is open. Pictures are encoded in memory with one red pixel at (0, 0),
// which shows which part of a cropped picture survived.
std::string PngOf(int width, int height) {
  Texture texture(width, height);
  texture.SetPixel(0, 0, Color32{255, 0, 0, 255});
  const std::vector<uint8_t> png = EncodePng(texture);
  return std::string(png.begin(), png.end());
}

class StubServerTest : public RankingWorld {
 protected:
  // Runs a post to `stub` and then 60 frames more; returns every callback value.
  std::vector<bool> Post(const StubScores& stub) {
    std::vector<bool> calls;
    Start(PostScoreRoutine([&](bool ok) { calls.push_back(ok); }, stub.endpoints().postScore,
                           RequestTiming{}));
    EXPECT_TRUE(StepUntil([&] { return !calls.empty(); }));
    // A repeated callback would come after the first one. These frames give it time to show, and
    // callers compare the whole vector, so {true, true} fails where {true} is expected.
    StepFrames(60);
    return calls;
  }
  std::vector<ScoreRow> List(const StubScores& stub, ScoreQuery query) {
    // The optional tells an empty list from a callback that never ran: both return no rows, but
    // the second also fails the expectation below.
    std::optional<std::vector<ScoreRow>> rows;
    Start(GetScoresRoutine(stub.endpoints().getScores, query, RequestTiming{},
                           [&](std::vector<ScoreRow> r) { rows = std::move(r); }));
    EXPECT_TRUE(StepUntil([&] { return rows.has_value(); }));
    return rows.value_or(std::vector<ScoreRow>{});
  }
  // Downloads `url`; returns the sprites handed over once the routine has ended.
  std::vector<SpritePtr> Download(const std::string& url) {
    std::vector<SpritePtr> sprites;
    Start(DownloadAvatarRoutine(
        url, [&](const SpritePtr& s, const TexturePtr&) { sprites.push_back(s); }));
    // Waits for the routine to end rather than for a sprite, because a failed download hands over
    // none. The scheduler must hold no other routine at this point, or the wait covers that one
    // too.
    EXPECT_TRUE(StepUntil([&] { return world.scheduler().RoutineCount() == 0; }));
    return sprites;
  }
};

TEST_F(StubServerTest, OnlyAnExactDoneReportsTrueAndTheCallbackRunsOnce) {
  struct Case {
    StubAnswer answer;
    bool result;
  };
  // The false cases vary letter case, white space, repetition and status. The body is compared
  // whole, without trimming, and the right body under status 500 still counts as a failure.
  const std::vector<Case> cases = {
      {{"Done"}, true},   {{"done"}, false},     {{"Done\n"}, false},    {{""}, false},
      {{" Done"}, false}, {{"DoneDone"}, false}, {{"Done", 500}, false},  // an HTTP error reads as
                                                                          // an empty answer
  };
  for (const Case& c : cases) {
    StubScores stub({{"PostScore.php", c.answer}});
    EXPECT_EQ(Post(stub), std::vector<bool>{c.result}) << "\"" << c.answer.body << "\"";
  }
}

TEST_F(StubServerTest, ThePostSendsTheSavedEntryInProtocolOrder) {
  PlayerPrefs::SetString("yourName", "Ann & Zoë");
  PlayerPrefs::SetInt("LevCount", 42);
  PlayerPrefs::SetInt("KnifeSel", 3);
  PlayerPrefs::SetInt("IndexAvatar", 5);
  StubScores stub({{"PostScore.php", {"Done"}}});
  ASSERT_EQ(Post(stub), std::vector<bool>{true});
  // Names are form-encoded as UTF-8 bytes: in "Ann & Zoë" each space becomes +, the ampersand %26
  // so that it cannot end the field, and ë its two bytes %C3%AB. The whole body is compared, so
  // the field order counts too.
  EXPECT_EQ(stub.Bodies("PostScore.php"),
            std::vector<std::string>{"idDevice=" + kTestDeviceId +
                                     "&name=Ann+%26+Zo%C3%AB&score=42&weapon=3&indexAvatar=5"});
}

TEST_F(StubServerTest, ThePostEndsWithTheDeviceTokenWhenTheRunHasOne) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  DeviceToken::Install(token);
  StubScores stub({{"PostScore.php", {"Done"}}});
  ASSERT_EQ(Post(stub), std::vector<bool>{true});
  DeviceToken::Install("");
  // The count is asserted first because the next check indexes the first body.
  ASSERT_EQ(stub.Bodies("PostScore.php").size(), 1u);
  EXPECT_TRUE(stub.Bodies("PostScore.php")[0].ends_with("&indexAvatar=1&token=" + token))
      << stub.Bodies("PostScore.php")[0];
}

TEST_F(StubServerTest, TheEntryIsReadWhenThePostStartsNotWhenItIsAnswered) {
  PlayerPrefs::SetInt("LevCount", 7);
  StubScores stub({{"PostScore.php", {"Done", 200, "post"}}});
  std::vector<bool> calls;
  Start(PostScoreRoutine([&](bool ok) { calls.push_back(ok); }, stub.endpoints().postScore,
                         RequestTiming{}));
  // Changed after Start has returned but before the answer is let through. A routine that read the
  // entry on its first step sends 7; one that read it later would send 8.
  PlayerPrefs::SetInt("LevCount", 8);
  stub.gates().Open("post");
  ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
  ASSERT_EQ(stub.Bodies("PostScore.php").size(), 1u);
  // The trailing & keeps a longer number such as 70 from matching.
  EXPECT_NE(stub.Bodies("PostScore.php")[0].find("score=7&"), std::string::npos);
}

TEST_F(StubServerTest, AnAnswerAfterFifteenSecondsIsStillRead) {
  StubScores stub({{"PostScore.php", {"Done", 200, "slow"}}});
  std::vector<bool> calls;
  Start(PostScoreRoutine([&](bool ok) { calls.push_back(ok); }, stub.endpoints().postScore,
                         RequestTiming{}));
  // Game time runs ahead in fixed steps; the stub holds the answer meanwhile.
  ASSERT_TRUE(StepUntil([] { return Time::time() >= 15; }, 0.05f));
  // At 0.05 seconds a frame, 15 seconds take about 300 frames. No callback by then means the wait
  // was not cut short, and a single body means the request was not sent again.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(stub.Bodies("PostScore.php").size(), 1u);
  stub.gates().Open("slow");
  ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }, 0.05f));
  EXPECT_EQ(calls, std::vector<bool>{true});
}

TEST_F(StubServerTest, AnOwnerDisabledOrDestroyedWhileWaitingIsNeverCalledBack) {
  for (const bool destroy : {false, true}) {
    StubScores stub({{"PostScore.php", {"Done", 200, "post"}}});
    GameObject* holder = world.CreateObject("holder");
    auto* component = holder->AddComponent<RankingRoutineOwner>();
    world.Activate(holder);
    int calls = 0;
    component->StartCoroutine(
        PostScoreRoutine([&](bool) { ++calls; }, stub.endpoints().postScore, RequestTiming{}));
    StepFrames(5);
    if (destroy)
      world.Destroy(holder);
    else
      holder->SetActive(false);
    StepFrames(1);  // a destroy takes effect at the end of the frame
    // Opened only once the owner is inactive or gone, so the answer cannot arrive in time for a
    // rightful callback.
    stub.gates().Open("post");
    // The request has to be over before the 30 frames below mean anything; while it was still
    // open, a count of zero calls would prove nothing.
    ASSERT_TRUE(StepUntil([&] { return http.inFlight() == 0; }));
    StepFrames(30);
    EXPECT_EQ(calls, 0) << (destroy ? "destroyed" : "disabled");
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
  }
}

TEST_F(StubServerTest, AtMostSixteenDownloadsAreInFlightAndAnEndedOneGivesItsSlotBack) {
  StubScores stub(
      {{"avatars/held.jpg", {PngOf(8, 8), 200, "held"}}, {"avatars/free.jpg", {PngOf(8, 8)}}});
  GameObject* holder = world.CreateObject("holder");
  auto* component = holder->AddComponent<RankingRoutineOwner>();
  world.Activate(holder);
  for (int i = 0; i < 20; ++i)
    component->StartCoroutine(DownloadAvatarRoutine(stub.endpoints().getAvatar + "held.jpg",
                                                    [](const SpritePtr&, const TexturePtr&) {}));
  StepFrames(30);
  // Of the 20 routines, 16 hold a request open and 4 wait for a slot. The gate keeps the 16 from
  // finishing, so the count stands still while it is checked, both in the HTTP client and in the
  // download counter.
  EXPECT_EQ(http.inFlight(), static_cast<size_t>(kMaxAvatarDownloads));
  EXPECT_EQ(AvatarDownloadsInFlight(), kMaxAvatarDownloads);
  world.Destroy(holder);  // ends the twenty routines, waiting or downloading
  StepFrames(1);
  // The routines were stopped from outside and never ran to their end, so a slot must be released
  // by the teardown of the routine and not by its last step. A leaked slot would lower the limit
  // for later downloads.
  EXPECT_EQ(AvatarDownloadsInFlight(), 0);
  stub.gates().Open("held");

  std::vector<SpritePtr> sprites;
  for (int i = 0; i < 3; ++i)
    Start(DownloadAvatarRoutine(
        stub.endpoints().getAvatar + "free.jpg",
        [&](const SpritePtr& s, const TexturePtr&) { sprites.push_back(s); }));
  ASSERT_TRUE(StepUntil([&] { return sprites.size() == 3; }));
  EXPECT_EQ(AvatarDownloadsInFlight(), 0);
}

TEST_F(StubServerTest, ListAnswersWithoutRows) {
  for (const std::string answer : {"null", ""}) {
    StubScores stub({{"GetScore.php", {answer}}});
    EXPECT_TRUE(List(stub, TierQuery(ScoreTier::D, 30)).empty()) << answer;
    // The tier becomes a score range in the request: tier D with a limit of 30 asks for scores 0
    // to 100.
    EXPECT_EQ(stub.Bodies("GetScore.php"),
              std::vector<std::string>{"limit=30&minScore=0&maxScore=100"});
  }
}

TEST_F(StubServerTest, TheOneRowExampleWithItsAvatarFromAbc) {
  StubScores stub(
      {{"GetScore.php", {"x;Ann;120;3;0;abc\n"}}, {"avatars/abc.jpg", {PngOf(300, 200)}}});
  const std::vector<ScoreRow> rows = List(stub, TopPlayerQuery());
  // The first field is dropped and the last becomes the device id: "x;Ann;120;3;0;abc" gives Ann,
  // 120, "3", 0 and abc. The third value stays text here, while the player's own entry holds it as
  // a number.
  ASSERT_EQ(rows, (std::vector<ScoreRow>{{"Ann", 120, "3", 0, "abc"}}));
  const EntryAvatar avatar =
      ChooseEntryAvatar(rows[0].avatarIndex, rows[0].deviceId, stub.endpoints().getAvatar, {});
  EXPECT_EQ(avatar.pictureUrl, stub.endpoints().getAvatar + "abc.jpg");
  const std::vector<SpritePtr> sprites = Download(avatar.pictureUrl);
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0]->rect(), (RectI{0, 0, 128, 128}));
  // Only the lower-left corner is kept, as it was.
  EXPECT_EQ(sprites[0]->texture()->width(), 128);
  // The red pixel was drawn at (0, 0) of the 300x200 source. Finding it unblended at (0, 0) of the
  // 128x128 result shows a crop from that corner, not a scaled or centred copy.
  EXPECT_EQ(sprites[0]->texture()->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
}

TEST_F(StubServerTest, AnOwnAvatarIndexOfMinusOneDownloadsThisDevicesPicture) {
  const std::string picture = "avatars/" + kTestDeviceId + ".jpg";
  StubScores stub({{"GetMyScore.php", {"id;Me;5;3;-1\n"}}, {picture, {PngOf(64, 64)}}});
  std::optional<MyScoreRow> entry;
  Start(GetMyScoreRoutine(stub.endpoints().getMyScore, Device::deviceUniqueIdentifier(),
                          RequestTiming{},
                          [&](std::optional<MyScoreRow> e) { entry = std::move(e); }));
  ASSERT_TRUE(StepUntil([&] { return entry.has_value(); }));
  EXPECT_EQ(stub.Bodies("GetMyScore.php"), std::vector<std::string>{"idDevice=" + kTestDeviceId});
  EXPECT_EQ(*entry, (MyScoreRow{"Me", 5, 3, -1}));
  const EntryAvatar avatar =
      ChooseEntryAvatar(entry->avatarIndex, kTestDeviceId, stub.endpoints().getAvatar, {});
  const std::vector<SpritePtr> sprites = Download(avatar.pictureUrl);
  ASSERT_EQ(sprites.size(), 1u);
  // Both sides are under 128, so the picture keeps its size and is not enlarged.
  EXPECT_EQ(sprites[0]->rect(), (RectI{0, 0, 64, 64}));
}

TEST_F(StubServerTest, AFailedPictureHandsOverNothing) {
  // Each name fails in its own way: "missing" has no answer in the stub, "html" arrives with
  // status 200 but cannot be decoded, and "broken" is a valid PNG under status 500, so the status
  // has to be checked as well as the data.
  StubScores stub({{"avatars/html.jpg", {"<html>not a picture</html>"}},
                   {"avatars/broken.jpg", {PngOf(8, 8), 500}},
                   {"avatars/empty.jpg", {""}}});
  for (const std::string name : {"missing", "html", "broken", "empty"})
    EXPECT_TRUE(Download(stub.endpoints().getAvatar + name + ".jpg").empty()) << name;
}

TEST_F(StubServerTest, APictureTargetGetsTheSpriteOnlyOnSuccessAndWhileItExists) {
  StubScores stub({{"avatars/good.jpg", {PngOf(200, 300)}}, {"avatars/bad.jpg", {"junk"}}});
  const SpritePtr builtIn = Sprite::Create(std::make_shared<Texture>(4, 4), {0, 0, 4, 4}, {});
  auto picture = [&] {
    GameObject* o = world.CreateObject("picture", obj);
    Image* image = o->AddComponent<Image>();
    image->sprite = builtIn;
    world.Activate(o);
    return image;
  };
  Image* good = picture();
  Image* bad = picture();
  Image* gone = picture();
  Start(DownloadAvatarRoutine(stub.endpoints().getAvatar + "good.jpg", good));
  Start(DownloadAvatarRoutine(stub.endpoints().getAvatar + "bad.jpg", bad));
  Start(DownloadAvatarRoutine(stub.endpoints().getAvatar + "good.jpg", gone));
  // Destroyed after its download has started, so the routine finds its target gone when the
  // picture arrives. The pointer must not be used after this, which is why the checks below look
  // at the other two.
  world.Destroy(gone->gameObject());
  ASSERT_TRUE(StepUntil([&] { return world.scheduler().RoutineCount() == 0; }));
  ASSERT_NE(good->sprite, builtIn);
  EXPECT_EQ(good->sprite->rect(), (RectI{0, 0, 128, 128}));
  EXPECT_EQ(good->sprite->texture()->height(), 128);  // only the corner is kept
  EXPECT_EQ(bad->sprite, builtIn);
}

TEST_F(StubServerTest, WithTheServerUnreachableThePostFailsAndNothingIsFetched) {
  const RefusingPort nobody;
  const ScoreEndpoints links = nobody.endpoints();
  std::vector<bool> posted;
  int fetched = 0;
  // Chained as the rank widgets chain them: a fetch only after a successful post.
  Start(PostScoreRoutine(
      [&](bool ok) {
        posted.push_back(ok);
        if (ok)
          Start(GetMyScoreRoutine(links.getMyScore, kTestDeviceId, RequestTiming{},
                                  [&](const std::optional<MyScoreRow>&) { ++fetched; }));
      },
      links.postScore, RequestTiming{}));
  // Waits for every routine, not just for the post's callback, so a wrongly chained fetch would
  // have had time to run and be counted.
  ASSERT_TRUE(StepUntil([&] { return world.scheduler().RoutineCount() == 0; }));
  EXPECT_EQ(posted, std::vector<bool>{false});
  EXPECT_EQ(fetched, 0);

  std::optional<std::vector<ScoreRow>> rows;
  // The outer optional says that the callback ran, the inner one whether it brought an entry.
  // Assigning an empty result still fills the outer one, so the wait below ends, and *entry is
  // then the empty inner value.
  std::optional<std::optional<MyScoreRow>> entry;
  Start(GetScoresRoutine(links.getScores, TopPlayerQuery(), RequestTiming{},
                         [&](std::vector<ScoreRow> r) { rows = std::move(r); }));
  Start(GetMyScoreRoutine(links.getMyScore, kTestDeviceId, RequestTiming{},
                          [&](const std::optional<MyScoreRow>& e) { entry = e; }));
  ASSERT_TRUE(StepUntil([&] { return rows && entry; }));
  EXPECT_TRUE(rows->empty());
  EXPECT_FALSE(*entry);
  EXPECT_TRUE(Download(links.getAvatar + kTestDeviceId + ".jpg").empty());
}

TEST_F(StubServerTest, WithoutAnHttpClientEveryRequestFailsQuietly) {
  EngineServices::Current().http = nullptr;
  StubScores stub({{"PostScore.php", {"Done"}}});
  std::vector<bool> calls;
  Start(PostScoreRoutine([&](bool ok) { calls.push_back(ok); }, stub.endpoints().postScore,
                         RequestTiming{}));
  // No frame is stepped between Start and this check: without a client the routine reports false
  // during its first step, before any wait.
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_TRUE(stub.Bodies("PostScore.php").empty());
}

}  // namespace
}  // namespace pp::test
