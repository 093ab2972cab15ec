// The social network's controller: creation with the network logged in or out and initialised
// or not, one controller a process, resumption, login, the answers it takes and refuses, and
// its class-wide helpers.
#include "social/facebook_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/image/sprite.h"
#include "platform/services/services.h"
#include "social_fixture.h"
#include "state/modules.h"

namespace pp {
namespace {

using nlohmann::json;

// The tests compare these paths as whole strings, so the order of the query parameters matters as
// well.
const char* const kNamePath = "/me?fields=first_name";
const char* const kPicturePath = "/me/picture?type=square&height=128&width=128";

// Counts exact matches only, so "Init" does not take in "InitComplete" or "IsInitialized".
size_t Count(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

TEST_F(SocialTest, CreationWhileLoggedInAsksForTheNameAndPictureAtOnce) {
  json settings = LoggedIn("Mia");
  // The avatar link is built on this base address, so the expected link below begins with it.
  settings["socialGraphUrl"] = "https://graph.example/";
  Launch({.settings = settings});
  EXPECT_EQ(Modules::FBController.get(), fb().gameObject());
  // The answers to the requests arrive in later frames, so the profile is checked only after a few
  // of them.
  Frames(3);

  EXPECT_EQ(GraphPaths(), (std::vector<std::string>{kNamePath, kPicturePath}));
  // With a login already in place, the controller must not ask for permissions again.
  EXPECT_EQ(Count(Operations("social"), "LogInWithReadPermissions"), 0u);
  EXPECT_EQ(Modules::myFBName, "Mia");
  EXPECT_EQ(Modules::myFBId, "100000000000001");
  ASSERT_TRUE(Modules::myFBAvatar);
  EXPECT_EQ(Modules::myFBAvatar->rect(), (RectI{0, 0, 128, 128}));
  EXPECT_EQ(Modules::myFBAvatar->pivot(), (Vec2{0, 0}));
  // The link is the base address, the player's id and the same kind of query that GetPictureURL
  // builds, with the size of the picture asked for.
  EXPECT_EQ(Modules::myFBAvatarLink,
            "https://graph.example/100000000000001/picture?g&width=128&height=128");
  EXPECT_TRUE(Logged(Modules::myFBAvatarLink));
}

TEST_F(SocialTest, CreationWhileLoggedOutSendsNoGraphRequest) {
  Launch();
  Frames(3);
  EXPECT_TRUE(GraphPaths().empty());
  EXPECT_EQ(Modules::myFBId, "");
  EXPECT_EQ(Modules::myFBName, "");
  EXPECT_EQ(Modules::myFBAvatarLink, "");
  EXPECT_FALSE(Modules::myFBAvatar);
  // Initialisation completes before the app is reported active and the login is read.
  const std::vector<std::string> ops = Operations("social");
  // Gives the position of an operation's first occurrence, which is enough to compare the order of
  // the steps.
  const auto at = [&ops](const char* op) {
    return std::find(ops.begin(), ops.end(), op) - ops.begin();
  };
  EXPECT_LT(at("Init"), at("InitComplete"));
  EXPECT_LT(at("InitComplete"), at("ActivateApp"));
  EXPECT_LT(at("ActivateApp"), at("IsLoggedIn"));
}

TEST_F(SocialTest, CreationWithTheNetworkAlreadyInitialisedActivatesAtOnce) {
  // Init and PollAll run before the scene loads, so the initialisation has been answered by the
  // time the controller is created. The single "Init" counted below is this one.
  Launch({.settings = LoggedIn("Tom"), .beforeScene = [](EngineHost& h) {
            h.services().social->Init(nullptr);
            h.services().PollAll();
          }});
  // Answered within the creation: no second initialisation, the requests already sent.
  EXPECT_EQ(Count(Operations("social"), "Init"), 1u);
  EXPECT_EQ(Count(Operations("social"), "ActivateApp"), 1u);
  EXPECT_EQ(GraphPaths(), (std::vector<std::string>{kNamePath, kPicturePath}));
  // The requests are out already, but the name still needs frames to arrive.
  Frames(2);
  EXPECT_EQ(Modules::myFBName, "Tom");
}

TEST_F(SocialTest, ASecondControllerDestroysItselfAndTheFirstStaysPublished) {
  Launch();
  Frames(1);
  GameObject* first = fb().gameObject();
  // LoadScene can fail fatally inside the helper; without the macro the test would go on with a
  // scene that never loaded.
  ASSERT_NO_FATAL_FAILURE(LoadScene(json{
      {"objects", {{{"name", "Second"}, {"components", {{{"type", "FacebookController"}}}}}}}}));
  Frames(1);
  EXPECT_EQ(host->world().FindAll(FacebookController::StaticType(), true).size(), 1u);
  EXPECT_EQ(host->world().Find("Second"), nullptr);
  EXPECT_EQ(Modules::FBController.get(), first);
  EXPECT_TRUE(FacebookController::install);
  // The count stays at one because the second controller gives way before it initialises the
  // network.
  EXPECT_EQ(Count(Operations("social"), "Init"), 1u);

  // The process ends with its world: the next one sets up its own controller.
  host.reset();
  // install belongs to the class and outlives the host, so it has to be cleared with the world for
  // the next launch to start afresh.
  EXPECT_FALSE(FacebookController::install);
  Launch();
  EXPECT_EQ(Modules::FBController.get(), fb().gameObject());
}

TEST_F(SocialTest, ResumeInitialisesAnUninitialisedNetworkThenActivatesAndPauseDoesNothing) {
  Launch();  // the creation's initialisation is still on its way
  // The length before each event marks where its own operations begin in the list.
  const size_t before = Operations("social").size();
  host->world().BroadcastApplicationPause(true);
  EXPECT_EQ(Operations("social").size(), before);

  // False means resumed. Only "IsInitialized" and "Init" follow at once; "ActivateApp" has to wait
  // for the initialisation to complete.
  host->world().BroadcastApplicationPause(false);
  std::vector<std::string> ops = Operations("social");
  EXPECT_EQ(std::vector<std::string>(ops.begin() + static_cast<long>(before), ops.end()),
            (std::vector<std::string>{"IsInitialized", "Init"}));
  Frames(1);
  // Both the creation's initialisation and the resumption's complete in this frame, and each one
  // reports the app active, hence two of both.
  EXPECT_EQ(Count(Operations("social"), "InitComplete"), 2u);
  EXPECT_EQ(Count(Operations("social"), "ActivateApp"), 2u);

  // Initialised now: a resumption only reports the app active.
  host->world().BroadcastApplicationPause(false);
  ops = Operations("social");
  // The number of "Init" calls stays at two, so this resumption took the short way.
  EXPECT_EQ(ops.back(), "ActivateApp");
  EXPECT_EQ(Count(ops, "Init"), 2u);
}

TEST_F(SocialTest, LoginAsksForTheReadPermissionsAndFetchesTheProfile) {
  Launch();
  Frames(1);
  host->services().social->SetDialogs(nullptr);  // a login without dialogs accepts at once
  fb().FBlogin();
  Frames(3);
  const std::vector<json> calls = Calls("social");
  // Finds the recorded login call; the assertion after it must stop the test before the iterator
  // is read, since the end of the list has no arguments.
  auto login = std::find_if(calls.begin(), calls.end(), [](const json& c) {
    return c["operation"] == "LogInWithReadPermissions";
  });
  ASSERT_NE(login, calls.end());
  // Lists compare element by element, so the permissions must also be in this order.
  EXPECT_EQ((*login)["args"]["permissions"], (json{"user_friends", "public_profile", "email"}));
  EXPECT_TRUE(Logged("FB is logged in"));
  // The launch was logged out, so these requests can only come from the login's callback.
  EXPECT_EQ(GraphPaths(), (std::vector<std::string>{kNamePath, kPicturePath}));
  // No name was configured for this launch; "Player" is what the desktop network answers then.
  EXPECT_EQ(Modules::myFBName, "Player");
}

TEST_F(SocialTest, ALoginErrorIsLoggedAndChangesNothing) {
  Launch();
  Frames(1);
  host->services().desktop.social->Configure({.login = LoginOutcome::Fail});
  fb().FBlogin();
  Frames(2);
  EXPECT_TRUE(Logged("Login failed"));
  EXPECT_FALSE(Logged("FB is logged in"));
  EXPECT_TRUE(GraphPaths().empty());
  EXPECT_EQ(Modules::myFBName, "");
}

TEST_F(SocialTest, BadAnswersAreLoggedAndLeaveTheProfileAsItWas) {
  Launch({.settings = LoggedIn("Mia")});
  Frames(3);
  // The good profile is kept here so that the checks below can tell an untouched one from one that
  // was replaced.
  const SpritePtr picture = Modules::myFBAvatar;
  const std::string link = Modules::myFBAvatarLink;
  ASSERT_TRUE(picture);

  // The answers go straight to the handlers, so no request or frame lies between an answer and its
  // effect.
  fb().DisplayUsername({.error = "Rate limit reached"});
  EXPECT_TRUE(Logged("Rate limit reached"));
  fb().DisplayUsername({.data = json{{"last_name", "X"}}});
  EXPECT_TRUE(Logged("no first_name"));
  // An array has no fields to look up; the handler must cope with it and keep the name.
  fb().DisplayUsername({.data = json::array()});
  EXPECT_EQ(Modules::myFBName, "Mia");

  fb().DisplayProfilePic({.error = "No picture"});
  EXPECT_TRUE(Logged("no texture"));
  // The picture asked for is 128 by 128, and a smaller one is refused rather than stretched or
  // cut.
  fb().DisplayProfilePic({.texture = std::make_shared<Texture>(64, 64)});
  EXPECT_TRUE(Logged("smaller than 128x128"));
  // The pointers are compared, so even an equal sprite made anew would fail here.
  EXPECT_EQ(Modules::myFBAvatar, picture);
  EXPECT_EQ(Modules::myFBAvatarLink, link);

  // A name that is a number is accepted and turned into text.
  fb().DisplayUsername({.data = json{{"first_name", 7}}});
  EXPECT_EQ(Modules::myFBName, "7");
}

TEST(FacebookControllerHelpersTest, GetPictureURLAddsAQueryOnlyWhenOneIsGiven) {
  struct Case {
    std::optional<int> width, height;
    std::optional<std::string> type;
    const char* url;
  };
  // The query opens with "?g", so each parameter can start with "&" whichever of them is given.
  // With none, the path has no query at all. Zero and negative sizes count as given and are passed
  // on unchanged.
  for (const Case& c : {Case{std::nullopt, std::nullopt, std::nullopt, "/42/picture"},
                        Case{64, std::nullopt, std::nullopt, "/42/picture?g&width=64"},
                        Case{std::nullopt, 32, std::nullopt, "/42/picture?g&height=32"},
                        Case{std::nullopt, std::nullopt, "square", "/42/picture?g&type=square"},
                        Case{128, 96, "large", "/42/picture?g&width=128&height=96&type=large"},
                        Case{-5, 0, std::nullopt, "/42/picture?g&width=-5&height=0"}}) {
    EXPECT_EQ(FacebookController::GetPictureURL("42", c.width, c.height, c.type), c.url);
  }
}

TEST(FacebookControllerHelpersTest, DeserializeScoresGivesTheDataListOrAnEmptyOne) {
  struct Case {
    const char* response;
    json list;
  };
  // Entries of a list under "data" come back whatever their type. A missing "data", one that is an
  // object, a top level that is an array, and text that does not parse all give an empty list
  // instead of an exception.
  for (const Case& c :
       {Case{R"({"data": [{"score": 3}, 7, "x"]})", json{{{"score", 3}}, 7, "x"}},
        Case{R"({"data": []})", json::array()}, Case{R"({"paging": {}})", json::array()},
        Case{R"({"data": {"score": 3}})", json::array()}, Case{R"([1, 2])", json::array()},
        Case{"not json", json::array()}, Case{"", json::array()}}) {
    // The result is wrapped in json so that it can be compared with the expected list as a whole.
    EXPECT_EQ(json(FacebookController::DeserializeScores(c.response)), c.list) << c.response;
  }
}

}  // namespace
}  // namespace pp
