/*
 * Runs the desktop versions of the game's services and checks both the callbacks they deliver and
 * the record they leave. Calls are written as JSON lines to services.jsonl, while answers are
 * queued and reach their handlers from PollAll, never inside the call that caused them. The
 * fixtures share this pattern: attach handlers that write to events_, make calls, poll, then
 * compare. Rewarded videos also need AdvanceBreak to move their countdown, and they hold the
 * global game pause while on screen.
 */
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "platform/image/image_codec.h"
#include "platform/services/service_log.h"
#include "platform/services/sha256.h"
#include "platform/time/game_pause.h"
#include "test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The inputs cover different paddings: no data, a short block, and 56 bytes, where the end mark
// and the 8-byte length no longer fit in the first 64-byte block and a second is needed. The
// million letters run through many blocks.
TEST(Sha256Test, MatchesTheStandardVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // The digest used in logs is the prefix and the first 12 hex digits of the hash, enough to
  // compare two values without showing either.
  EXPECT_EQ(SecretDigest("abc"), "sha256:ba7816bf8f01");
}

std::vector<ServiceJson> ReadLines(const fs::path& file) {
  std::vector<ServiceJson> lines;
  std::istringstream in(ReadFile(file));
  for (std::string line; std::getline(in, line);) {
    // The last argument turns exceptions off, so a malformed line comes back as a discarded value
    // and is reported together with its text.
    ServiceJson parsed = ServiceJson::parse(line, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
    lines.push_back(parsed);
  }
  return lines;
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Make({}); }
  // May be called again in a test to start over with other settings. The new services use the same
  // folder and replace the old ones, whose handlers go with them, so recorders have to be attached
  // again.
  void Make(const DesktopServicesSettings& settings) {
    services_ = MakeDesktopServices(dir_ / "data", settings);
  }
  std::vector<ServiceJson> Lines() const { return ReadLines(dir_ / "data/services.jsonl"); }
  std::vector<std::string> Operations(const std::string& service) const {
    std::vector<std::string> ops;
    for (const ServiceJson& line : Lines()) {
      if (line["service"] == service) ops.push_back(line["operation"]);
    }
    return ops;
  }
  DesktopAdsService& ads() { return *services_.desktop.ads; }

  // Declared before services_ and therefore destroyed after it, so the folder still exists while
  // the services shut down.
  TempDir dir_;
  Services services_;
  std::vector<std::string> events_;
};

TEST_F(ServicesTest, EveryCallIsOneWellFormedLineInOrder) {
  services_.analytics->Initialize();
  services_.analytics->ProgressionEvent(ProgressionStatus::Start, "game");
  services_.analytics->ProgressionEvent(ProgressionStatus::Complete, "game", 7);
  services_.attribution->SetAppId("com.brackenfold.wrenbarrow");
  services_.attribution->SendEvent("af_StartGame", {{"af_StartGame", "af_StartGame"}});
  services_.ads->SetNetworkConsent("network1", "consent", "true");
  services_.social->LogAppEvent("game_start");
  // Quotes and a line feed would break the one-line format if they were not escaped, and \xff is
  // not valid UTF-8. The invalid byte is recorded as the replacement character U+FFFD, bytes ef bf
  // bd; the rest survives the round trip.
  services_.social->LogAppEvent("name with \"quotes\"\nand a line feed \xff");

  std::vector<ServiceJson> lines = Lines();
  ASSERT_EQ(lines.size(), 8u);
  for (const ServiceJson& line : lines) {
    ASSERT_TRUE(line.is_object());
    std::vector<std::string> keys;
    for (const auto& item : line.items()) keys.push_back(item.key());
    // The order matters here: the record keeps the order in which keys were added. A JSON type
    // that sorts its keys would give args, operation, service.
    EXPECT_EQ(keys, (std::vector<std::string>{"service", "operation", "args"}));
    EXPECT_TRUE(line["args"].is_object());
  }
  EXPECT_EQ(lines[0],
            ServiceJson::parse(R"({"service":"analytics","operation":"Initialize","args":{}})"));
  EXPECT_EQ(lines[1]["args"], ServiceJson::parse(R"({"status":"start","progression":"game"})"));
  EXPECT_EQ(lines[2]["args"],
            ServiceJson::parse(R"({"status":"complete","progression":"game","score":7})"));
  EXPECT_EQ(lines[3]["args"]["appId"], "com.brackenfold.wrenbarrow");
  EXPECT_EQ(lines[4]["args"]["values"], ServiceJson::parse(R"({"af_StartGame":"af_StartGame"})"));
  EXPECT_EQ(lines[5]["service"], "ads");
  EXPECT_EQ(lines[6]["args"]["name"], "game_start");
  EXPECT_EQ(lines[7]["args"]["name"], "name with \"quotes\"\nand a line feed \xef\xbf\xbd");
}

// The handler must receive the full token, while the service record and the ordinary log must
// contain neither key, token nor upload. In the record their digests take their place, and the
// upload also has its size, so a call can still be recognised.
TEST_F(ServicesTest, SecretsTokensAndUploadsNeverAppearReadable) {
  const std::string key = "Zq8Rt5Wm2Lp9Xc4Vb7Nk3J";
  const std::string token = "push-token-7f3a9c1e5b";
  const std::string upload = "UPLOADED-SCREENSHOT-BYTES";
  LogCapture log;
  services_.attribution->SetDeveloperKey(key);
  services_.attribution->Init(key, "AttributionCallbacks");
  std::string received;
  services_.push->OnTokenReceived.Attach(
      [&](const std::string&, const std::string& value) { received = value; });
  services_.desktop.push->EmitToken("sender-1", token);
  services_.desktop.social->Configure({.loggedIn = true});
  GraphForm form;
  form.files.push_back({"image", "Screenshot.png", "image/png", {upload.begin(), upload.end()}});
  services_.social->GraphRequest("me/photos", GraphMethod::Post, nullptr, form);
  services_.PollAll();

  EXPECT_EQ(received, token);
  std::string file = ReadFile(dir_ / "data/services.jsonl");
  for (const std::string& secret : {key, token, upload}) {
    EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(secret), std::string::npos);
  }
  EXPECT_NE(file.find(SecretDigest(key)), std::string::npos);
  EXPECT_NE(file.find(SecretDigest(token)), std::string::npos);
  std::vector<ServiceJson> lines = Lines();
  auto request = std::find_if(lines.begin(), lines.end(), [](const ServiceJson& line) {
    return line["operation"] == "GraphRequest";
  });
  ASSERT_NE(request, lines.end());
  ServiceJson uploaded = (*request)["args"]["form"]["files"][0];
  EXPECT_EQ(uploaded["size"], upload.size());
  EXPECT_EQ(uploaded["digest"], SecretDigest(upload));
}

TEST_F(ServicesTest, AnUnopenableServiceLogLeavesTheServicesWorking) {
  // A file in place of the data folder keeps the record from being opened. One line reports this,
  // and a complete load, show and close must still work.
  test::WriteFile(dir_ / "plain", "x");
  LogCapture log;
  Services services = MakeDesktopServices(dir_ / "plain", {});
  EXPECT_EQ(log.Count("service calls are not recorded"), 1);
  bool closed = false;
  services.ads->RewardedVideo().OnAdClosed.Attach([&] { closed = true; });
  services.ads->RewardedVideo().LoadAd({}, "unit");
  services.ads->RewardedVideo().Show();
  services.ads->RewardedVideo().CloseBreak();
  services.PollAll();
  EXPECT_TRUE(closed);
}

// A line takes about 60 bytes, so 200 lines make some 12,000 bytes, more than three files of about
// 2000 can hold. The oldest lines are dropped and no fourth file appears.
TEST_F(ServicesTest, TheServiceLogRotatesPastItsSizeKeepingTwoOldFiles) {
  const std::filesystem::path file = dir_ / "state" / "services.jsonl";
  constexpr long kBytes = 2000;
  {
    // The log lives in a block of its own so that it is destroyed, and its file closed, before the
    // files are examined.
    ServiceLog log(file, kBytes);
    for (int i = 0; i < 200; ++i) log.Write("Analytics", "Event", {{"n", i}});
  }
  ASSERT_TRUE(std::filesystem::exists(file.string() + ".1"));
  ASSERT_TRUE(std::filesystem::exists(file.string() + ".2"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".3"));
  // A file is rotated after the line that takes it past the limit, so it may exceed 2000 bytes by
  // part of a line. The allowance of 100 is larger than one line.
  for (const std::string& name : {file.string(), file.string() + ".1", file.string() + ".2"})
    EXPECT_LT(std::filesystem::file_size(name), static_cast<uintmax_t>(kBytes) + 100) << name;
  // Nothing is lost between the files kept: the newest lines run on without a gap.
  const std::string newest = test::ReadFile(file);
  EXPECT_NE(newest.find("\"n\":199"), std::string::npos) << newest;
  const std::string older = test::ReadFile(file.string() + ".1");
  // Compares the last number in the older file with the first in the newest; they must differ by
  // exactly 1. The offset of 4 skips the characters "n": and leaves the digits for stoi.
  const auto lastOld = older.rfind("\"n\":");
  const auto firstNew = newest.find("\"n\":");
  ASSERT_NE(lastOld, std::string::npos);
  ASSERT_NE(firstNew, std::string::npos);
  EXPECT_EQ(std::stoi(older.substr(lastOld + 4)) + 1, std::stoi(newest.substr(firstNew + 4)));

  // A later run appends, and counts the size already there.
  const auto before = std::filesystem::file_size(file);
  { ServiceLog(file, 1 << 20).Write("Analytics", "Event", {{"n", 200}}); }
  const auto grown = std::filesystem::file_size(file);
  EXPECT_GT(grown, before);
  { ServiceLog(file, static_cast<long>(grown) + 1).Write("Analytics", "Event", {{"n", 201}}); }
  // The limit was one byte above the existing size, so a single line passes it only if the old
  // content was counted. The file was rotated straight after that write: number 201 is in .1 and
  // the current file is empty.
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_NE(test::ReadFile(file.string() + ".1").find("\"n\":201"), std::string::npos);
}

class AdsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    AttachRecorders();
  }
  // The pause state is global, and a test may end with a break or another reason still holding it,
  // so it is cleared for the next test.
  void TearDown() override { GamePause::Reset(); }
  void AttachRecorders() {
    IRewardedVideoAd& video = services_.ads->RewardedVideo();
    video.OnAdRewarded.Attach([this](double amount, const std::string& type) {
      events_.push_back("rewarded " + std::to_string(static_cast<int>(amount)) + " " + type);
    });
    video.OnAdClosed.Attach([this] { events_.emplace_back("closed"); });
    video.OnAdFailedToLoad.Attach(
        [this](const std::string& message) { events_.push_back("failed " + message); });
  }
  IRewardedVideoAd& video() { return services_.ads->RewardedVideo(); }
  // One frame of the loop: the break moves on, then the callbacks are delivered.
  void Frame() {
    // The order gives the tests their exact frame counts: a reward raised by this advance is
    // delivered by the poll in the same frame. Polling first would make it arrive one frame late.
    video().AdvanceBreak(kFrame);
    services_.PollAll();
  }
  // Frames until the break on screen has gone; how many it took.
  int WatchToTheEnd() {
    int frames = 0;
    // The upper limit ends the loop if a break never closes, so that the test fails and does not
    // hang. With no break on screen no frame runs and the result is 0.
    for (; video().Break().showing && frames < 100000; ++frames) Frame();
    return frames;
  }
  // Loads and shows as the game does, then watches the break to its end; returns the events.
  std::vector<std::string> LoadShowWatch() {
    video().LoadAd(services_.ads->BuildDefaultRequest(), "unit-1");
    // Must be read before Show, which uses up the loaded video.
    loadedAtShow_ = video().IsLoaded();
    video().Show();
    EXPECT_TRUE(events_.empty()) << "an event arrived inside the call that caused it";
    // Needed for outcomes without a break, such as a failed load: WatchToTheEnd then runs no frame
    // and would never poll.
    services_.PollAll();
    WatchToTheEnd();
    return std::exchange(events_, {});
  }
  static constexpr float kFrame = 1.0f / 60.0f;
  bool loadedAtShow_ = false;
};

TEST_F(AdsTest, SettingsDecideWhatALoadAndAShowReport) {
  struct Case {
    const char* name;
    AdsSettings settings;
    bool loaded;
    std::vector<std::string> events;
  };
  // A video that is not ready differs from a load that fails: the first reports nothing and stays
  // pending, the second sends its message. In both cases Show opens no break, so neither a reward
  // nor a close follows.
  const Case cases[] = {
      {"ready and paying", {}, true, {"rewarded 1 Reward", "closed"}},
      {"closed without reward", {.payReward = false}, true, {"closed"}},
      {"not ready", {.videoReady = false}, false, {}},
      {"load fails", {.loadFails = true, .failMessage = "No fill"}, false, {"failed No fill"}},
      {"custom reward",
       {.rewardAmount = 200, .rewardType = "coins"},
       true,
       {"rewarded 200 coins", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make({.ads = c.settings});
    AttachRecorders();
    EXPECT_EQ(LoadShowWatch(), c.events);
    EXPECT_EQ(loadedAtShow_, c.loaded);
    EXPECT_FALSE(GamePause::IsPaused());
    // One more poll must bring nothing, which shows that each callback was taken from the queue
    // when it was delivered.
    services_.PollAll();
    EXPECT_TRUE(events_.empty());
  }
}

TEST_F(AdsTest, ABreakPausesTheGameRewardsAtTheEndOfItsCountdownAndClosesASecondLater) {
  video().LoadAd({}, "unit-1");
  video().Show();
  VideoBreak shown = video().Break();
  EXPECT_TRUE(shown.showing);
  EXPECT_EQ(shown.seconds, 5.0f);
  EXPECT_EQ(shown.secondsLeft, 5.0f);
  EXPECT_TRUE(GamePause::IsHeldBy(DesktopAdsService::kPauseReason));

  // 299 frames are 4.98 s of the 5 s countdown, so the reward must still be outstanding; the next
  // frame completes it.
  for (int i = 0; i < 299; ++i) Frame();
  EXPECT_TRUE(events_.empty());
  EXPECT_GT(video().Break().secondsLeft, 0.0f);
  Frame();  // 300 frames: 5 s
  EXPECT_EQ(events_, std::vector<std::string>{"rewarded 1 Reward"});
  // The remaining time stops at exactly 0 and does not go negative, although the break stays on
  // screen and the game stays paused for one more second.
  EXPECT_EQ(video().Break().secondsLeft, 0.0f);
  EXPECT_TRUE(GamePause::IsPaused());

  for (int i = 0; i < 59; ++i) Frame();
  EXPECT_TRUE(video().Break().showing);
  Frame();  // 1 s after the countdown
  EXPECT_EQ(events_, (std::vector<std::string>{"rewarded 1 Reward", "closed"}));
  EXPECT_FALSE(video().Break().showing);
  EXPECT_FALSE(GamePause::IsPaused());
}

TEST_F(AdsTest, ClosingDuringTheCountdownPaysNothingAndAfterItClosesAtOnce) {
  video().LoadAd({}, "unit-1");
  video().Show();
  // 120 frames are 2 s of the 5 s countdown, so the close comes early and no reward is due.
  for (int i = 0; i < 120; ++i) Frame();
  video().CloseBreak();
  EXPECT_FALSE(GamePause::IsPaused());
  services_.PollAll();
  EXPECT_EQ(std::exchange(events_, {}), std::vector<std::string>{"closed"});
  // A whole break lasts 360 frames, 300 for the countdown and 60 until it closes. Running 400
  // would bring out a countdown that went on after the close.
  for (int i = 0; i < 400; ++i) Frame();
  EXPECT_TRUE(events_.empty()) << "a closed break reports nothing more";

  video().LoadAd({}, "unit-1");
  video().Show();
  // After 300 frames the reward has been paid. CloseBreak then skips the remaining second and must
  // not pay again.
  for (int i = 0; i < 300; ++i) Frame();
  video().CloseBreak();
  services_.PollAll();
  EXPECT_EQ(events_, (std::vector<std::string>{"rewarded 1 Reward", "closed"}));

  std::vector<ServiceJson> closes;
  for (const ServiceJson& line : Lines())
    if (line["operation"] == "CloseBreak") closes.push_back(line["args"]["early"]);
  // The record tells the two closes apart by whether they came before the end of the countdown.
  EXPECT_EQ(closes, (std::vector<ServiceJson>{true, false}));
}

TEST_F(AdsTest, ABreakLengthComesFromTheSettingsAndABadOneGivesFive) {
  struct Case {
    float seconds;
    float used;
    int frames;  // from the show to the reward
  };
  // A length of 0 is valid, but the reward still takes one frame because the countdown is checked
  // when the break advances. Negative, NaN and infinite lengths fall back to 5 s, which is 300
  // frames.
  const Case cases[] = {{0, 0, 1},
                        {2, 2, 120},
                        {-1, 5, 300},
                        {std::numeric_limits<float>::quiet_NaN(), 5, 300},
                        {std::numeric_limits<float>::infinity(), 5, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Make({.ads = {.videoSeconds = c.seconds}});
    AttachRecorders();
    // The previous case was watched to its end and left a reward and a close here. Without
    // clearing them the counting loop below would stop at 0 frames.
    events_.clear();
    EXPECT_EQ(ads().settings().videoSeconds, c.used);
    video().LoadAd({}, "unit-1");
    video().Show();
    int frames = 0;
    while (events_.empty() && frames < 1000) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    WatchToTheEnd();
  }
}

// The countdown goes on under the break's own pause and stops only for another reason. 60 frames
// leave 4 s, the 600 frames with the focus pause take nothing off, and 240 more complete the 300
// that earn the reward.
TEST_F(AdsTest, ABreakStandsStillWhileTheGameIsAlsoPausedForAnotherReason) {
  video().LoadAd({}, "unit-1");
  video().Show();
  for (int i = 0; i < 60; ++i) Frame();
  GamePause::Set("focus", true);
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_TRUE(events_.empty());
  EXPECT_NEAR(video().Break().secondsLeft, 4.0f, 1e-3);
  GamePause::Set("focus", false);
  for (int i = 0; i < 240; ++i) Frame();
  EXPECT_EQ(events_, std::vector<std::string>{"rewarded 1 Reward"});
}

TEST_F(AdsTest, AShowDuringABreakAndTheEndOfTheServiceLeaveNoSecondBreakNorAPause) {
  video().LoadAd({}, "unit-1");
  video().Show();
  // Takes the first break just below 5 s. After the second Show the time left must still be below
  // 5, since a new or restarted break would begin at the full length.
  Frame();
  video().LoadAd({}, "unit-1");
  video().Show();
  EXPECT_TRUE(video().IsLoaded()) << "the second show was refused";
  EXPECT_LT(video().Break().secondsLeft, 5.0f);
  // Replaces the services while a break is on screen. The old one must let go of its pause as it
  // ends, or the game would stay paused with nothing left to close.
  Make({});
  EXPECT_FALSE(GamePause::IsPaused());
}

TEST_F(AdsTest, APendingLoadCompletesWhenTheVideoBecomesReady) {
  ads().Configure({.videoReady = false});
  video().LoadAd({}, "unit-1");
  // Nothing is loaded yet, so this shows no break, and the call is not remembered: the break opens
  // only with the second Show further down.
  video().Show();
  services_.PollAll();
  EXPECT_FALSE(video().IsLoaded());
  EXPECT_FALSE(video().Break().showing);
  // Back to the defaults, where videos are ready. The waiting request completes at once, without a
  // second LoadAd and without a poll.
  ads().Configure({});
  EXPECT_TRUE(video().IsLoaded());
  video().Show();
  // Showing uses up the loaded video, so another break needs another load.
  EXPECT_FALSE(video().IsLoaded());
  WatchToTheEnd();
  EXPECT_EQ(events_, (std::vector<std::string>{"rewarded 1 Reward", "closed"}));
}

TEST_F(AdsTest, DetachThenAttachKeepsOneHandlerAndIsRecorded) {
  int rewards = 0;
  HandlerId id = 0;
  for (int shown = 0; shown < 3; ++shown) {
    // In the first round the id is still 0 and belongs to no handler; the call does nothing to the
    // others but is recorded all the same. Each later round removes the handler of the round
    // before, so one of the three is left and the reward is counted once.
    video().OnAdRewarded.Detach(id);
    id = video().OnAdRewarded.Attach([&](double, const std::string&) { ++rewards; });
  }
  LoadShowWatch();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(video().OnAdRewarded.size(), 2u);  // the fixture's and this one
  std::vector<std::string> ops = Operations("ads");
  // Three attaches come from the fixture's recorders and three from the loop.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "Attach"), 6);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "Detach"), 3);
}

TEST_F(AdsTest, CallbacksOfCallbacksWaitForTheNextPoll) {
  ads().Configure({.loadFails = true});
  // This handler starts a load from inside a poll. Its failure has to wait for the next PollAll;
  // if answers were delivered in the same poll, a handler that always loads again could keep it
  // from returning.
  video().OnAdClosed.Attach([this] { video().LoadAd({}, "unit-2"); });
  ads().Configure({});
  video().LoadAd({}, "unit-1");
  // Set after the first load and before the break ends, so the first video can be shown while the
  // load made by the close handler fails.
  ads().Configure({.loadFails = true});  // the loaded video stays loaded
  video().Show();
  WatchToTheEnd();
  EXPECT_EQ(events_, (std::vector<std::string>{"rewarded 1 Reward", "closed"}));
  services_.PollAll();
  EXPECT_EQ(events_, (std::vector<std::string>{"rewarded 1 Reward", "closed", "failed No fill"}));
}

TEST_F(AdsTest, NetworkEventTextsReachTheHandlerFromPoll) {
  std::vector<std::string> texts;
  services_.ads->SetNetworkEventHandler([&](const std::string& text) { texts.push_back(text); });
  ads().EmitNetworkEvent("LOADEDREWARDED");
  ads().EmitNetworkEvent("REWARDAPPROVEDINFO");
  EXPECT_TRUE(texts.empty());
  services_.PollAll();
  EXPECT_EQ(texts, (std::vector<std::string>{"LOADEDREWARDED", "REWARDAPPROVEDINFO"}));
  // Without a handler the next text goes nowhere and the poll must cope with that; the old handler
  // is not called again, so the count stays at 2.
  services_.ads->SetNetworkEventHandler(nullptr);
  ads().EmitNetworkEvent("HIDDENREWARDED");
  services_.PollAll();
  EXPECT_EQ(texts.size(), 2u);
}

class SocialTest : public ServicesTest {
 protected:
  ISocialService& social() { return *services_.social; }
  // Sends a GET and returns its result after the poll that delivers it.
  SocialResult Get(const std::string& path) {
    std::optional<SocialResult> answer;
    // The callback writes to a local variable by reference, so it must be delivered by the poll
    // below, before this method returns.
    social().GraphRequest(path, GraphMethod::Get, [&](const SocialResult& r) { answer = r; });
    EXPECT_FALSE(answer) << "answered inside the request";
    services_.PollAll();
    EXPECT_TRUE(answer);
    return answer.value_or(SocialResult{});
  }
};

TEST_F(SocialTest, InitialisesAndLogsInThroughPolledCallbacks) {
  bool ready = false;
  social().Init([&] { ready = true; });
  EXPECT_FALSE(social().IsInitialized());
  services_.PollAll();
  EXPECT_TRUE(ready);
  EXPECT_TRUE(social().IsInitialized());
  EXPECT_FALSE(social().IsLoggedIn());
  EXPECT_EQ(social().CurrentUserId(), "");

  struct Case {
    LoginOutcome outcome;
    bool error, loggedIn;
  };
  // Accept comes last because it leaves the user logged in, and the two cases before it expect the
  // opposite.
  for (Case c : {Case{LoginOutcome::Fail, true, false}, Case{LoginOutcome::Cancel, false, false},
                 Case{LoginOutcome::Accept, false, true}}) {
    services_.desktop.social->Configure({.login = c.outcome, .userId = "42"});
    std::optional<SocialResult> result;
    social().LogInWithReadPermissions({"user_friends", "public_profile", "email"},
                                      [&](const SocialResult& r) { result = r; });
    services_.PollAll();
    ASSERT_TRUE(result);
    // A cancelled login is not an error: its error text is empty, yet nobody is logged in. A
    // caller that looks only at the error would take it for success.
    EXPECT_EQ(!result->error.empty(), c.error);
    EXPECT_EQ(social().IsLoggedIn(), c.loggedIn);
  }
  EXPECT_EQ(social().CurrentUserId(), "42");
}

TEST_F(SocialTest, AnswersTheGraphPathsTheGameAsks) {
  EXPECT_EQ(Get("/me?fields=first_name").error, "Not logged in");
  services_.desktop.social->Configure({.loggedIn = true, .userName = "Mia"});
  SocialResult name = Get("/me?fields=first_name");
  EXPECT_EQ(name.error, "");
  EXPECT_EQ(name.data, nlohmann::json({{"first_name", "Mia"}}));
  SocialResult picture = Get("/me/picture?type=square&height=128&width=128");
  ASSERT_TRUE(picture.texture);
  EXPECT_EQ(picture.texture->width(), 128);
  EXPECT_EQ(picture.texture->height(), 128);
  // The picture is an opaque figure on a transparent ground: the centre has full alpha, the corner
  // none.
  EXPECT_EQ(picture.texture->GetPixel(64, 64).a, 255);
  EXPECT_EQ(picture.texture->GetPixel(0, 0).a, 0);
  // The size asked for in the path is limited to 1024, so a huge number cannot demand a huge
  // texture.
  EXPECT_EQ(Get("/me/picture?width=99999").texture->width(), 1024);
  EXPECT_NE(Get("/me/feed").error, "");
}

TEST_F(SocialTest, SharesAndRequestsAreRecordedAndAnswered) {
  int answers = 0;
  social().ShareLink("https://store.example/pp", "Pulp Parade", "Shoot all the fruits.",
                     "https://img.example/icon.png", [&](const SocialResult&) { ++answers; });
  social().FeedShare({.linkName = "Name", .linkCaption = "CAP", .linkDescription = "DES"});
  social().AppRequest({.message = "join me", .title = "Invite your friends to join you"});
  services_.PollAll();
  EXPECT_EQ(answers, 1);
  std::vector<ServiceJson> lines = Lines();
  // Three calls make three lines, and the poll adds three more for their answers, although only
  // ShareLink was given a callback. The calls come first because answers are recorded when they
  // are delivered.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["args"]["title"], "Pulp Parade");
  EXPECT_EQ(lines[1]["args"]["linkCaption"], "CAP");
  EXPECT_EQ(lines[2]["args"]["maxRecipients"], nullptr);
  EXPECT_EQ(lines[3]["operation"], "ShareLinkCallback");
}

class GalleryTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    IGalleryPicker& picker = *services_.gallery;
    picker.OnImageSelect.Attach(
        [this](const std::string& path, int) { events_.push_back("select " + path); });
    picker.OnImageLoad.Attach([this](const std::string& path, const TexturePtr& texture, int) {
      events_.push_back(
          "load " + path + " " +
          (texture ? std::to_string(texture->width()) + "x" + std::to_string(texture->height())
                   : "null"));
    });
    picker.OnError.Attach(
        [this](const std::string& message) { events_.push_back("error " + message); });
    picker.OnCancel.Attach([this] { events_.emplace_back("cancel"); });
  }
  std::vector<std::string> Browse(const fs::path& file) {
    // Stands in for the user's choice: the file set here is what BrowseImage will report.
    services_.desktop.gallery->SetImageFile(file);
    services_.gallery->CheckPermissions();
    services_.gallery->BrowseImage(true, 1, 1);
    EXPECT_TRUE(events_.empty());
    services_.PollAll();
    return std::exchange(events_, {});
  }
};

TEST_F(GalleryTest, ReportsThePickedFileOrWhyThereIsNone) {
  // The sides differ so that a swap of width and height would show in the recorded text.
  Texture picture(30, 20);
  fs::path png = dir_ / "photo.png";
  ASSERT_TRUE(WritePng(picture, png));
  test::WriteFile(dir_ / "broken.png", "not a picture");
  LogCapture log;
  EXPECT_EQ(Browse(png), (std::vector<std::string>{"select " + png.string(),
                                                   "load " + png.string() + " 30x20"}));
  // An empty path counts as the user picking nothing, which is a cancel and not an error.
  EXPECT_EQ(Browse({}), std::vector<std::string>{"cancel"});
  EXPECT_EQ(
      Browse(dir_ / "missing.png"),
      std::vector<std::string>{"error Image file not found: " + (dir_ / "missing.png").string()});
  // The file exists but cannot be decoded. Only the error arrives, with no select before it, so a
  // handler for select can rely on a readable picture.
  EXPECT_EQ(Browse(dir_ / "broken.png"), std::vector<std::string>{"error Cannot read the image " +
                                                                  (dir_ / "broken.png").string()});
  std::vector<std::string> ops = Operations("gallery");
  // Each of the four attempts is recorded, whatever its outcome.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "BrowseImage"), 4);
}

}  // namespace
}  // namespace pp
