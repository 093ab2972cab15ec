// The desktop social network through the game's dialogs: a login asks for a first name and
// remembers it for later runs; shares and invitations show what would be sent and wait for the
// player; questions wait their turn.
#include "social/social_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/core/world.h"
#include "platform/image/image_codec.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "social/facebook_controller.h"
#include "social/share_link.h"
#include "social_fixture.h"
#include "state/modules.h"

namespace pp {
namespace {

using nlohmann::json;

// Drives logins, shares and invitations through the dialogs of a headless game, and checks both
// what the dialogs show and what the network recorded. A test launches, runs a frame, starts an
// action through fb(), answers it through dialogs() or player input, then runs frames so that the
// result can arrive. The helpers look objects up by id in the loaded scene, so Launch has to come
// first. Files in dataDir outlast a second Launch in the same test, which is how remembering a
// login is tested.
class SocialDialogsTest : public SocialTest {
 protected:
  bool Up(const char* id) const { return Object(id)->activeSelf(); }
  std::string Shown(const char* id) const { return Object(id)->GetComponent<Text>()->text; }
  void Type(const std::string& name) {
    Object("nameField")->GetComponent<InputField>()->SetText(name);
  }
  // The result the network delivered for `operation`'s last call.
  json LastAnswer(const std::string& operation) const {
    json last;
    // Callbacks are recorded under the operation's name plus "Callback": asking for "FeedShare"
    // matches "FeedShareCallback" and skips the request itself. Later matches overwrite earlier
    // ones, and without a match the result stays null.
    for (const json& call : Calls("social"))
      if (call["operation"] == operation + "Callback") last = call["args"]["data"];
    return last;
  }
};

TEST_F(SocialDialogsTest, LoginAsksForAFirstNameAndALaterRunRemembersIt) {
  Launch();
  Frames(1);
  fb().FBlogin();
  ASSERT_TRUE(Up("login"));
  Type("   ");
  dialogs().SubmitName();
  EXPECT_TRUE(Up("login")) << "an empty name is not a name";
  // The refused name left the dialog open, so the same login can be answered again. The spaces
  // around the name are trimmed: "  Ana " is stored as "Ana".
  Type("  Ana ");
  dialogs().SubmitName();
  EXPECT_FALSE(Up("login"));
  Frames(3);
  EXPECT_TRUE(Logged("FB is logged in"));
  EXPECT_EQ(Modules::myFBName, "Ana");
  ASSERT_TRUE(Modules::myFBAvatar);
  EXPECT_TRUE(std::filesystem::exists(dataDir / "social" / "profile.json"));
  EXPECT_TRUE(DecodeImageFile(dataDir / "social" / "picture.png"));

  // The second run calls no FBlogin. With the dialog down as well, the login has to come from the
  // profile saved by the first run.
  Launch();
  Frames(3);
  EXPECT_FALSE(Up("login"));
  EXPECT_EQ(Modules::myFBName, "Ana");
  // Two requests in each run make 4, so the record of graph requests is not cleared by the second
  // Launch.
  EXPECT_EQ(GraphPaths().size(), 4u) << "name and picture asked on both runs";
}

TEST_F(SocialDialogsTest, ACancelledLoginStaysLoggedOut) {
  Launch();
  Frames(1);
  fb().FBlogin();
  dialogs().CancelName();
  Frames(2);
  EXPECT_FALSE(Up("login"));
  EXPECT_TRUE(Logged("FB is not logged in"));
  EXPECT_TRUE(GraphPaths().empty());
  EXPECT_EQ(Modules::myFBName, "");
  // A cancelled login leaves no profile behind for a later run to pick up.
  EXPECT_FALSE(std::filesystem::exists(dataDir / "social" / "profile.json"));
}

TEST_F(SocialDialogsTest, ADamagedProfileIsLoggedAndLeavesTheNetworkLoggedOut) {
  // An output stream does not create missing folders, so the folder is made first. The temporary
  // stream closes at the end of its statement, which puts the cut-off JSON on disk before Launch
  // reads it.
  std::filesystem::create_directories(dataDir / "social");
  std::ofstream(dataDir / "social" / "profile.json") << "{\"first_name\": ";
  Launch();
  Frames(2);
  EXPECT_TRUE(Logged("is damaged"));
  EXPECT_EQ(Modules::myFBName, "");
  // A damaged profile does not block a new login: the name is asked for as on a first run.
  fb().FBlogin();
  EXPECT_TRUE(Up("login"));
}

TEST_F(SocialDialogsTest, SharesAndInvitationsShowWhatWouldBeSentAndWaitForTheAnswer) {
  Launch();
  Frames(1);
  // Both questions are raised before any answer and share one "confirm" dialog, so the share shows
  // first and the invitation has to queue.
  fb().ShareWithFriends();
  fb().InviteFriends();
  ASSERT_TRUE(Up("confirm"));
  EXPECT_EQ(Shown("confirmTitle"), "SHARE");
  EXPECT_EQ(Shown("confirmBody"), "Name\nCAP\nDES");
  EXPECT_EQ(Shown("confirmAction"), "SHARE");
  Frames(2);
  EXPECT_TRUE(LastAnswer("FeedShare").is_null()) << "nothing is answered before the player";

  // Answering no closes the share and brings up the invitation within the same call, with no frame
  // in between.
  dialogs().ConfirmNo();
  ASSERT_TRUE(Up("confirm")) << "the invitation waited its turn";
  EXPECT_EQ(Shown("confirmTitle"), "INVITE FRIENDS");
  EXPECT_EQ(Shown("confirmBody"),
            "Invite your friends to join you\nThis game is awesome, join me. now.");
  EXPECT_EQ(Shown("confirmAction"), "SEND");
  dialogs().ConfirmYes();
  EXPECT_FALSE(Up("confirm"));
  // The answers are read after a frame has passed. The refused share then carries just the
  // cancelled flag, while the accepted invitation carries a post id.
  Frames(1);
  EXPECT_EQ(LastAnswer("FeedShare"), (json{{"cancelled", true}}));
  EXPECT_TRUE(LastAnswer("AppRequest").contains("postId"));
}

TEST_F(SocialDialogsTest, TheShareLinkSharesTheStoreLinkWithTheGameTitle) {
  Launch();
  Frames(1);
  // The links are set before the click because the share is built from them. The store link shows
  // in the dialog's text; the icon link turns up just in the recorded request, as photoUrl.
  Modules::ApplySettings({{"linkStoreNow", "https://store.example/pp"},
                          {"linkIconGame", "https://img.example/icon.png"}});
  ShareLink::ClickShareFB();
  ASSERT_TRUE(Up("confirm"));
  EXPECT_EQ(Shown("confirmTitle"), "SHARE LINK");
  EXPECT_EQ(
      Shown("confirmBody"),
      "Pulp Parade\nShoot all the fruits and make fruits cocktails.\nhttps://store.example/pp");
  dialogs().ConfirmYes();
  Frames(1);
  const std::vector<json> calls = Calls("social");
  // The plain name finds the request and not its "ShareLinkCallback" record. The assertion after
  // it keeps the end iterator from being dereferenced when nothing was recorded.
  auto share = std::find_if(calls.begin(), calls.end(),
                            [](const json& c) { return c["operation"] == "ShareLink"; });
  ASSERT_NE(share, calls.end());
  EXPECT_EQ((*share)["args"],
            (json{{"contentUrl", "https://store.example/pp"},
                  {"title", "Pulp Parade"},
                  {"description", "Shoot all the fruits and make fruits cocktails."},
                  {"photoUrl", "https://img.example/icon.png"}}));
  EXPECT_TRUE(LastAnswer("ShareLink").contains("postId"));
}

TEST_F(SocialDialogsTest, BackKeyAndReturnAnswerTheQuestionThatIsUp) {
  Launch();
  Frames(1);
  fb().ShareWithFriends();
  // The queued back key takes effect in the next frame and counts as a no, which is why the
  // share's answer at the end is a cancellation.
  host->QueueBack();
  Frames(1);
  EXPECT_FALSE(Up("confirm"));
  fb().FBlogin();
  Type("Lu");
  InputFrame enter;
  enter.submit = true;
  // The submit flag stands for Return and is read while frames run, so no SubmitName call is
  // needed here.
  host->SetInput(enter);
  Frames(3);
  EXPECT_FALSE(Up("login"));
  EXPECT_EQ(Modules::myFBName, "Lu");
  EXPECT_EQ(LastAnswer("FeedShare"), (json{{"cancelled", true}}));
}

}  // namespace
}  // namespace pp
