// Moving an entry between devices with a transfer code, on the profile of the game scene: the
// old device asks for a code, a new device types it and takes the entry over, against the real
// pulp-scores on a loopback port, through the driver's commands as a player's taps.
#include "ranking/device_transfer.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/script_driver.h"
#include "board_host.h"
#include "platform/device/device.h"
#include "platform/device/device_token.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/input_field.h"
#include "ranking/lead_board.h"
#include "ranking/transfer_requests.h"
#include "server/server_process.h"
#include "stub_scores.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

class DeviceTransferTest : public BoardHostTest {
 protected:
  // Commands as the driver runs them; a failed one fails the test with its message.
  void Run(const std::string& line) {
    std::ostringstream out, err;
    ScriptDriver driver(*host, out, err);
    ASSERT_TRUE(driver.Run(line)) << line << ": " << err.str();
  }
  // Launches as the player of `device` (a data folder) at `level` and opens the profile editor.
  void OpenProfile(const std::filesystem::path& device, const std::string& base,
                   const std::string& name, int level) {
    dataDir = device;
    Launch(base);
    PlayerPrefs::SetString("yourName", name);
    PlayerPrefs::SetInt("LevCount", level);
    OpenBoard();
    ASSERT_TRUE(Settle());
    Run("click LeadBoard.ButtonEditClick");
  }
  void TypeCode(const std::string& text) {
    Object("transferInput")->GetComponent<InputField>()->SetText(text);
    Frames(1);
  }
  // Asks for a code on this device; the code as the box shows it.
  std::string AskCode() {
    Run("click DeviceTransfer.ButtonMoveClick");
    EXPECT_EQ(Text("transferMessage"), "Asking the server for a code...");
    EXPECT_TRUE(Settle());
    return Text("transferCode");
  }
  void Claim(const std::string& code) {
    Run("click DeviceTransfer.ButtonHaveCodeClick");
    TypeCode(code);
    Run("click DeviceTransfer.ButtonClaimClick");
    ASSERT_TRUE(Settle());
  }
  bool Shown(const std::string& id) { return Object(id)->activeInHierarchy(); }
  std::string TransferMessage() { return Text("transferMessage"); }

  TempDir scratch;
  std::filesystem::path oldDevice = scratch / "old", newDevice = scratch / "new";
};

class TransferServerTest : public DeviceTransferTest {
 protected:
  TransferServerTest()
      : server(scratch / "scores", {"--access-log", "off", "--post-rate", "0"}),
        base("http://127.0.0.1:" + std::to_string(server.port())) {}
  ServerProcess server;
  std::string base;
};

TEST_F(TransferServerTest, ACodeFromTheOldDeviceMovesItsEntryToTheNewOneOnce) {
  OpenProfile(oldDevice, base, "Ann", 42);
  const std::string oldId = Device::deviceUniqueIdentifier();
  const auto asked = std::chrono::system_clock::now();
  const std::string code = AskCode();
  ASSERT_TRUE(std::regex_match(
      code, std::regex("[34679ACDEFGHJKMNPQRTUVWXY]{5}-[34679ACDEFGHJKMNPQRTUVWXY]{5}")))
      << code;
  const std::string expiry =
      TransferExpiryText(std::chrono::duration_cast<std::chrono::seconds>(
                             (asked + std::chrono::hours(24)).time_since_epoch())
                             .count());
  EXPECT_NE(TransferMessage().find("until " + expiry.substr(0, 13)), std::string::npos)
      << TransferMessage();
  EXPECT_TRUE(Shown("transferBack"));
  EXPECT_FALSE(Shown("transferRetry"));
  EXPECT_FALSE(Shown("transferInput"));
  Run("back");  // the box takes the back key; the editor stays open
  EXPECT_FALSE(Shown("deviceTransfer"));
  EXPECT_TRUE(board().editing);

  // A new device that has played a little: its own entry is replaced by Ann's.
  OpenProfile(newDevice, base, "Newbie", 3);
  const std::string newId = Device::deviceUniqueIdentifier();
  ASSERT_NE(newId, oldId);
  std::string typed = code;
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Claim(typed.replace(5, 1, " "));  // as typed: lower case, a space between the groups

  EXPECT_EQ(TransferMessage(), "Welcome back, Ann! Level 42 is on this device now.");
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Ann");
  EXPECT_EQ(PlayerPrefs::GetInt("LevCount", 0), 42);
  EXPECT_FALSE(PlayerPrefs::HasKey("TransferUnread"));
  EXPECT_FALSE(board().editing);  // the board was opened again with the entry
  EXPECT_EQ(Text("myName"), "Ann");
  EXPECT_EQ(Text("myScore"), "42");
  EXPECT_EQ(Text("myIndex"), "1");
  EXPECT_EQ(server.Ask("GetMyScore.php", {{"idDevice", newId}}),
            newId + ";Ann;42;1;" + std::to_string(PlayerPrefs::GetInt("IndexAvatar", 1)) + "\n");
  EXPECT_EQ(server.Ask("GetMyScore.php", {{"idDevice", oldId}}), "null");

  // The code is used up: a second claim is told so and may type another.
  Run("click LeadBoard.ButtonEditClick");
  Claim(code);
  EXPECT_EQ(TransferMessage(),
            "That code is wrong, used or expired. Check it, or ask the old device for a new one.");
  EXPECT_TRUE(Shown("transferInput"));
  EXPECT_TRUE(Shown("transferClaim"));
  EXPECT_TRUE(Shown("transferBack"));
  EXPECT_EQ(PlayerPrefs::GetInt("LevCount", 0), 42);
}

TEST_F(TransferServerTest, EachRefusalSaysWhatHappenedAndOffersAWayOn) {
  OpenProfile(newDevice, base, "Bo", 5);
  const std::string id = Device::deviceUniqueIdentifier();

  // Too short: told without asking the server.
  Claim("ACDEF-3467");
  EXPECT_EQ(TransferMessage(), "A code has 10 letters and digits.");
  EXPECT_TRUE(Shown("transferClaim"));

  // Wrong codes until the server limits the guessing.
  std::string last;
  for (int i = 0; i < 8 && last.find("Too many") == std::string::npos; ++i) {
    TypeCode("ACDEF-34679");
    Run("click DeviceTransfer.ButtonClaimClick");
    ASSERT_TRUE(Settle());
    last = TransferMessage();
    if (i == 0) {
      EXPECT_EQ(last.substr(0, 36), "That code is wrong, used or expired.");
    }
  }
  EXPECT_EQ(last, "Too many tries. Wait a moment, then try again.");
  EXPECT_TRUE(Shown("transferClaim"));  // CLAIM again once the wait is over
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Bo");
  Run("click DeviceTransfer.ButtonBackClick");
  EXPECT_FALSE(Shown("deviceTransfer"));

  // An entry whose key is another device's cannot be moved from here.
  ASSERT_EQ(server.Ask("PostScore.php", {{"idDevice", "taken"},
                                         {"name", "T"},
                                         {"score", "9"},
                                         {"weapon", "0"},
                                         {"indexAvatar", "1"},
                                         {"token", std::string(32, 'a')}}),
            "Done");
  Device::Install("taken", nullptr);
  Run("click DeviceTransfer.ButtonMoveClick");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TransferMessage(),
            "This entry cannot be moved from this device: it belongs to another device key.");
  EXPECT_TRUE(Shown("transferRetry"));
  EXPECT_EQ(Text("transferCode"), "");
  Device::Install(id, nullptr);
}

TEST_F(DeviceTransferTest, WithoutTheServerTheBoxSaysSoAndRetryAsksAgain) {
  const RefusingPort gone;
  OpenProfile(oldDevice, gone.base(), "Cy", 8);
  Run("click DeviceTransfer.ButtonMoveClick");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TransferMessage(), "Cannot reach the ranking. Check your connection.");
  EXPECT_TRUE(Shown("transferRetry"));
  EXPECT_TRUE(Shown("transferBack"));
  Run("click DeviceTransfer.ButtonRetryClick");
  EXPECT_EQ(TransferMessage(), "Asking the server for a code...");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TransferMessage(), "Cannot reach the ranking. Check your connection.");

  Run("click DeviceTransfer.ButtonHaveCodeClick");
  TypeCode("ACDEF34679");
  Run("click DeviceTransfer.ButtonClaimClick");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TransferMessage(), "Cannot reach the ranking. Check your connection.");
  EXPECT_TRUE(Shown("transferClaim"));
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Cy");
  // Whether the claim arrived is unknown, so the next post reads the entry first.
  EXPECT_EQ(PlayerPrefs::GetInt("TransferUnread", 0), 1);
}

// A claim the server took whose entry could not be read back: the next post, in a later run,
// reads and takes it over first, so the local level never replaces the claimed one.
TEST_F(DeviceTransferTest, AClaimedEntryIsTakenOverBeforeTheNextPost) {
  {
    StubScores unread({{"PostScore.php", {"Done"}},
                       {"ClaimTransfer.php", {"Done"}},
                       {"GetMyScore.php", {"Error: storage unavailable", 503}},
                       {"GetScore.php", {"null"}}});
    OpenProfile(newDevice, unread.base(), "Fresh", 2);
    const size_t before = unread.Bodies("PostScore.php").size();
    Claim("ACDEF-34679");
    EXPECT_EQ(TransferMessage(),
              "Your entry is on this device now. It shows once the ranking can be reached.");
    EXPECT_EQ(PlayerPrefs::GetInt("TransferUnread", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LevCount", 0), 2);
    EXPECT_EQ(unread.Bodies("PostScore.php").size(), before) << "posted over the claimed entry";
    EXPECT_EQ(unread.Bodies("ClaimTransfer.php").size(), 1u);
    EXPECT_NE(unread.Bodies("ClaimTransfer.php")[0].find("code=ACDEF-34679&idDevice="),
              std::string::npos);
  }
  StubScores later({{"PostScore.php", {"Done"}},
                    {"GetMyScore.php", {"x;Dee;77;4;3\n"}},
                    {"GetScore.php", {"null"}}});
  Launch(later.base());  // the own-rank widget posts at start
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(PlayerPrefs::HasKey("TransferUnread"));
  EXPECT_EQ(PlayerPrefs::GetString("yourName", ""), "Dee");
  EXPECT_EQ(PlayerPrefs::GetInt("LevCount", 0), 77);
  EXPECT_EQ(PlayerPrefs::GetInt("IndexAvatar", 0), 3);
  const std::vector<std::string> posts = later.Bodies("PostScore.php");
  ASSERT_FALSE(posts.empty());
  EXPECT_NE(posts[0].find("&name=Dee&score=77&"), std::string::npos) << posts[0];
}

// A claim left before its answer keeps the mark, since the server may have moved the entry; the
// next post reads first and, finding no entry here, forgets the claim and posts.
TEST_F(DeviceTransferTest, AClaimLeftBeforeItsAnswerIsReadBackBeforeTheNextPost) {
  StubScores stub({{"PostScore.php", {"Done"}},
                   {"ClaimTransfer.php", {"Done", 200, "claim"}},
                   {"GetMyScore.php", {"null"}},
                   {"GetScore.php", {"null"}}});
  OpenProfile(newDevice, stub.base(), "Eve", 4);
  const size_t posts = stub.Bodies("PostScore.php").size();
  Run("click DeviceTransfer.ButtonHaveCodeClick");
  TypeCode("ACDEF-34679");
  Run("click DeviceTransfer.ButtonClaimClick");
  ASSERT_TRUE(StepUntil([&] { return stub.Bodies("ClaimTransfer.php").size() == 1; }));
  Run("click DeviceTransfer.ButtonBackClick");
  EXPECT_EQ(PlayerPrefs::GetInt("TransferUnread", 0), 1);
  stub.gates().Open("claim");

  board().CallStart();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(PlayerPrefs::HasKey("TransferUnread"));
  ASSERT_GT(stub.Bodies("PostScore.php").size(), posts);
  EXPECT_NE(stub.Bodies("PostScore.php")[posts].find("&name=Eve&score=4&"), std::string::npos);
}

TEST(TransferCodeText, CodesAndExpiriesReadAndShowAsThePlayerSeesThem) {
  EXPECT_EQ(ParseTransferCode("ACDEF34679;1798761600"), (TransferCode{"ACDEF34679", 1798761600}));
  for (const char* bad : {"", "ACDEF34679", "ACDEF3467;1", "ACDEF34670;1", "acdef34679;1",
                          "ACDEF34679;", "ACDEF34679;12x", "ACDEF34679;-5", "ACDEF34679;1\n"})
    EXPECT_FALSE(ParseTransferCode(bad)) << bad;
  EXPECT_EQ(GroupedTransferCode("ACDEF34679"), "ACDEF-34679");
  EXPECT_EQ(TransferExpiryText(1798761600), "2027-01-01 00:00 UTC");
  EXPECT_EQ(TypedTransferCode("acdef 3467-9"), "ACDEF 3467-9");
  EXPECT_EQ(TypedTransferCode("a0c1d2e5f8;3467 9XYZ"), "ACDEF3467 9");  // look-alikes, excess
  EXPECT_TRUE(IsWholeTransferCode("acdef-34679"));
  for (const char* part : {"", "ACDEF-3467", "ACDEF-346799", "ACDEF-3467O"})
    EXPECT_FALSE(IsWholeTransferCode(part)) << part;
}

}  // namespace
}  // namespace pp::test
