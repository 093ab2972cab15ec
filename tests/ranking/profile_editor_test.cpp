// The profile editor on the leaderboard of the game scene: Edit, Save and Exit, the avatar
// grid, the name rules, and the avatar choice a later launch starts from.
#include <gtest/gtest.h>

#include "board_host.h"
#include "platform/core/input.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ranking/avatar_choose.h"
#include "ranking/lead_board.h"
#include "ranking/profile_name.h"
#include "state/modules.h"
#include "stub_scores.h"

namespace pp::test {
namespace {

class ProfileEditorTest : public BoardHostTest {
 protected:
  ProfileEditorTest()
      : stub({{"PostScore.php", {"Done"}},
              {"GetMyScore.php", {"null"}},
              {"GetScore.php", {"null"}}}) {}

  // A launch with the saved keys given; a later launch when `first` is already saved.
  void OpenWith(const std::string& name, int indexAvatar, int useMyImage) {
    Launch(stub.base());
    PlayerPrefs::SetString("yourName", name);
    PlayerPrefs::SetInt("IndexAvatar", indexAvatar);
    PlayerPrefs::SetInt("UseMyImage", useMyImage);
    Frames(1);
    Launch(stub.base());  // a new process reads them back
    OpenBoard();
    ASSERT_TRUE(Settle());
  }
  void Type(const std::string& text, int backspaces = 0) {
    InputFrame f;
    f.text = text;
    f.backspaces = backspaces;
    host->SetInput(f);
    host->Frame();
  }
  InputField& input() { return *board().myInput; }
  GameObject& Grid() { return *Object("containAvatar"); }
  AvatarChoose& Entry(int n) {
    for (Transform* c : Grid().transform().children()) {
      auto* e = c->gameObject()->GetComponent<AvatarChoose>();
      if (e && e->typeAvatar == TypeAvatar::Choose && e->indexAvatar == n &&
          c->gameObject()->activeSelf())
        return *e;
    }
    throw std::runtime_error("no grid entry " + std::to_string(n));
  }
  // The grid entries whose selection mark shows: avatar numbers, 0 for the gallery entry.
  std::vector<int> Marked() {
    std::vector<int> marked;
    for (Transform* c : Grid().transform().children()) {
      auto* e = c->gameObject()->GetComponent<AvatarChoose>();
      if (c->gameObject()->activeSelf() && c->GetChild(0)->gameObject()->activeSelf())
        marked.push_back(e->typeAvatar == TypeAvatar::Upload ? 0 : e->indexAvatar);
    }
    return marked;
  }
  bool Shown(const std::string& id) { return Object(id)->activeSelf(); }

  StubScores stub;
};

TEST_F(ProfileEditorTest, EditOpensOnceExitStoresNothingAndSaveStoresTheChoice) {
  OpenWith("Ann", 2, 0);
  board().ButtonSaveClick();  // closed: nothing happens
  board().ButtonExitClick();
  EXPECT_FALSE(board().editing);

  board().ButtonEditClick();
  EXPECT_TRUE(board().editing);
  EXPECT_TRUE(Shown("profile"));
  EXPECT_TRUE(Shown("myInput"));
  EXPECT_FALSE(Shown("myName"));
  EXPECT_TRUE(Shown("butSave") && Shown("butExit"));
  EXPECT_FALSE(Shown("butEdit"));
  EXPECT_EQ(input().text, "Ann");
  EXPECT_EQ(Marked(), std::vector<int>{2});
  Type("", 3);
  Type("Zed");
  EXPECT_EQ(input().text, "Zed");
  board().ButtonEditClick();  // already open: the typed name stays
  EXPECT_EQ(input().text, "Zed");

  // A tap on the grid entry of avatar 4, a copy of the grid's template with its own button.
  ASSERT_TRUE(UiSystem::Current()->ClickButton(*Entry(4).GetComponent<Button>()));
  EXPECT_EQ(Modules::indexAvatar, 4);
  EXPECT_EQ(Marked(), std::vector<int>{4});
  board().ButtonExitClick();
  EXPECT_FALSE(board().editing);
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Ann");
  EXPECT_EQ(PlayerPrefs::GetInt("IndexAvatar", 0), 2);
  EXPECT_TRUE(Shown("myName"));
  EXPECT_FALSE(Shown("myInput") || Shown("butSave") || Shown("butExit"));
  EXPECT_TRUE(Shown("butEdit"));
  Wait(0.4f);
  EXPECT_FALSE(Shown("profile"));  // its hide animation ends hidden

  // The pick stays chosen until the next Save: Edit, Save stores avatar 4 and the old name.
  board().ButtonEditClick();
  EXPECT_EQ(Marked(), std::vector<int>{4});
  board().ButtonSaveClick();
  EXPECT_EQ(PlayerPrefs::GetInt("IndexAvatar", 0), 4);
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Ann");
  EXPECT_FALSE(Shown("profile"));  // Save refreshes the screen, which hides the panel at once
  ASSERT_TRUE(Settle());
  const std::vector<std::string> posts = stub.Bodies("PostScore.php");
  EXPECT_NE(posts.back().find("indexAvatar=4"), std::string::npos) << posts.back();
}

TEST_F(ProfileEditorTest, AnEmptyNameKeepsTheOldOneAndTheNameIsWhatTheServerWillStore) {
  OpenWith("Ann", 1, 0);
  board().ButtonEditClick();
  Type("", 3);
  EXPECT_EQ(input().text, "");
  board().ButtonSaveClick();
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Ann");
  EXPECT_EQ(Text("myName"), "Ann");

  board().ButtonEditClick();
  Type("", 3);
  Type("  Zo\xc3\xab; Lee\t\xf0\x9f\x98\x80!");  // a separator, a tab and an emoji in it
  EXPECT_EQ(input().text, "  Zo\xc3\xab Lee!");
  board().ButtonSaveClick();
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Zo\xc3\xab Lee!");
  EXPECT_EQ(Text("myName"), "Zo\xc3\xab Lee!");
  ASSERT_TRUE(Settle());
  EXPECT_NE(stub.Bodies("PostScore.php").back().find("name=Zo%C3%AB+Lee%21"), std::string::npos)
      << stub.Bodies("PostScore.php").back();

  board().ButtonEditClick();
  Type("", 20);
  Type("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(input().text, "abcdefghijklmnop");  // 16 characters
}

TEST_F(ProfileEditorTest, ALaterLaunchStartsFromTheSavedAvatarSoSaveWithoutAPickKeepsIt) {
  OpenWith("Ann", 7, 0);
  EXPECT_EQ(Modules::indexAvatar, 7);
  board().ButtonEditClick();
  EXPECT_EQ(Marked(), std::vector<int>{7});
  board().ButtonSaveClick();
  EXPECT_EQ(PlayerPrefs::GetInt("IndexAvatar", 0), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("UseMyImage", -1), 0);

  OpenWith("Ann", 3, 1);  // the gallery picture was the avatar
  EXPECT_EQ(Modules::useMyAvatar, 1);
  board().ButtonEditClick();
  EXPECT_EQ(Marked(), std::vector<int>{0});
  board().ButtonSaveClick();
  EXPECT_EQ(PlayerPrefs::GetInt("UseMyImage", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("IndexAvatar", 0), 3);
}

TEST_F(ProfileEditorTest, PickingABuiltInAvatarAfterAGalleryPictureShowsTheBrowsePictureAgain) {
  OpenWith("Ann", 1, 0);
  board().ButtonEditClick();
  auto* upload = Object("avatarUpload")->GetComponent<AvatarChoose>();
  Modules::useMyAvatar = 1;
  Object("avatarUpload")->GetComponent<Image>()->SetSprite(nullptr);  // a picked picture
  Entry(2).ButAvatarClick();
  EXPECT_EQ(Modules::useMyAvatar, 0);
  EXPECT_EQ(Modules::indexAvatar, 2);
  EXPECT_EQ(SpriteOf(*upload->gameObject()), "avatar_browse");
  EXPECT_EQ(SpriteOf(ChildAt(Grid(), 0)), "avatar_browse");
  upload->HideAllSelected();
  EXPECT_TRUE(Marked().empty());
}

TEST_F(ProfileEditorTest, TheBackKeyLeavesTheEditorFirstThenTheScreen) {
  OpenWith("Ann", 1, 0);
  board().ButtonEditClick();
  Type("", 3);
  Type("Bob");
  host->QueueBack();
  host->Frame();
  EXPECT_FALSE(board().editing);
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Ann");
  EXPECT_TRUE(Shown("leadBoard"));
  host->QueueBack();
  host->Frame();
  EXPECT_FALSE(Shown("leadBoard"));
}

TEST(ProfileNameTest, KeepsWhatTheServerKeepsAndTheFontDraws) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* stored;
  };
  for (const Case& c : {
           Case{"Ann", "Ann", "Ann"},
           Case{"  Ann Lee  ", "  Ann Lee  ", "Ann Lee"},
           Case{"a;b", "ab", "ab"},
           Case{"a\x01\x7f\nb", "ab", "ab"},
           Case{"\xe2\x80\xae"
                "evil\xe2\x80\xa8",
                "evil", "evil"},  // direction override, line sep.
           Case{"Jos\xc3\xa9 \xce\xa9 \xd0\x96", "Jos\xc3\xa9 \xce\xa9 \xd0\x96",
                "Jos\xc3\xa9 \xce\xa9 \xd0\x96"},         // Latin, Greek, Cyrillic
           Case{"\xf0\x9f\x98\x80\xe6\xbc\xa2", "", ""},  // an emoji, a Han character
           Case{"\xff\xfe"
                "ok\xc3",
                "ok", "ok"},  // ill-formed bytes
           Case{"   ", "   ", ""},
           Case{"abcdefghijklmnopqrstu", "abcdefghijklmnop", "abcdefghijklmnop"},
       }) {
    EXPECT_EQ(ShownProfileName(c.typed), c.shown) << c.typed;
    EXPECT_EQ(StoredProfileName(c.typed), c.stored) << c.typed;
  }
}

}  // namespace
}  // namespace pp::test
