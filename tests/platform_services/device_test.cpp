/*
 * Checks what identifies a device, its clock and the opening of web addresses, using temporary
 * folders and captured log lines. An identifier or token is loaded from its folder or made there,
 * and the tests call the loader again to see that the same value returns. Device and DeviceToken
 * hold static state, so a value installed by one test stays until another call replaces it.
 * Addresses are tested in two stages: first which ones Device passes to a recording launcher, then
 * how the system launcher hands one to a child process.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "platform/device/clock.h"
#include "platform/device/device_id.h"
#include "platform/device/device_token.h"
#include "platform/device/url_launcher.h"
#include "test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The data folder does not exist beforehand, so the first call has to create it as well as the
// identifier. The stored form is the 32 digits and a line feed, which the second call must strip
// again.
TEST(DeviceIdTest, IsMadeOnceAndKept) {
  TempDir dir;
  std::string id = LoadOrCreateDeviceId(dir / "data");
  EXPECT_TRUE(IsValidDeviceId(id)) << id;
  EXPECT_EQ(LoadOrCreateDeviceId(dir / "data"), id);
  EXPECT_EQ(ReadFile(dir / "data/device_id"), id + "\n");
  std::set<std::string> others;
  // Eight more folders must give eight different identifiers, none equal to the first, so the
  // value cannot be a constant or derived from the machine alone.
  for (int i = 0; i < 8; ++i) others.insert(LoadOrCreateDeviceId(dir / std::to_string(i)));
  EXPECT_EQ(others.size(), 8u);
  EXPECT_FALSE(others.count(id));
}

TEST(DeviceIdTest, ADamagedFileGetsALogLineAndANewId) {
  // Each sample breaks the format in its own way: nothing, a bare line feed, 31 digits, 33 digits,
  // capitals, a last letter past f, and 32 zero bytes, which have the right length but are not
  // digits.
  const std::string damaged[] = {"",
                                 "\n",
                                 "0123456789abcdef0123456789abcde",
                                 "0123456789abcdef0123456789abcdef0",
                                 "0123456789ABCDEF0123456789ABCDEF",
                                 "0123456789abcdef0123456789abcdeg",
                                 std::string(32, '\0')};
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    TempDir dir;
    WriteFile(dir / "device_id", bytes);
    LogCapture log;
    std::string id = LoadOrCreateDeviceId(dir.path());
    EXPECT_TRUE(IsValidDeviceId(id));
    EXPECT_EQ(log.Count("is damaged"), 1);
    // The same value on a second load shows that the new identifier replaced the damaged content
    // on disk and was not merely returned.
    EXPECT_EQ(LoadOrCreateDeviceId(dir.path()), id);
  }
}

TEST(DeviceIdTest, AnUnwritableFolderStillGivesAnIdForTheRun) {
  TempDir dir;
  // A plain file stands where the folder should be, so nothing can be created below it. Unlike
  // removed write permission, this also fails for root.
  WriteFile(dir / "plain", "x");
  LogCapture log;
  EXPECT_TRUE(IsValidDeviceId(LoadOrCreateDeviceId(dir / "plain")));
  EXPECT_TRUE(log.Contains("for this run only"));
}

TEST(DeviceTokenTest, IsMadeOnceKeptForTheOwnerOnlyAndNeverLogged) {
  TempDir dir;
  LogCapture log;
  std::string token = DeviceToken::LoadOrCreate(dir / "data");
  // The token has the same format as a device identifier, so the same check serves. The message
  // states the rule and does not print the token, since this test is about keeping it out of logs.
  EXPECT_TRUE(IsValidDeviceId(token)) << "not 32 lowercase hex digits";
  EXPECT_EQ(DeviceToken::LoadOrCreate(dir / "data"), token);
  EXPECT_EQ(ReadFile(dir / "data/device_token"), token + "\n");
  struct stat st {};
  ASSERT_EQ(stat((dir / "data/device_token").c_str(), &st), 0);
  // The mask drops the file type bits that stat also reports; what remains must be read and write
  // for the owner and nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(DeviceToken::LoadOrCreate(dir / "other"), token);
  EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

// Unlike a damaged device identifier, an unusable token is not replaced. The bytes on disk stay
// exactly as found, the caller gets an empty string, and one log line tells of it.
TEST(DeviceTokenTest, AFileThatIsThereButUnusableIsLeftAsItIsAndNoTokenIsSent) {
  const std::string kept[] = {"", "0123456789abcdef", "0123456789ABCDEF0123456789ABCDEF",
                              "0123456789abcdef0123456789abcdef0", std::string(32, '\0')};
  for (const std::string& bytes : kept) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    TempDir dir;
    WriteFile(dir / "device_token", bytes);
    LogCapture log;
    EXPECT_EQ(DeviceToken::LoadOrCreate(dir.path()), "");
    EXPECT_EQ(ReadFile(dir / "device_token"), bytes);
    EXPECT_EQ(log.Count("is left as it is"), 1) << testing::PrintToString(log.lines());
  }
  TempDir dir;
  fs::create_directories(dir / "device_token");  // reading it fails
  LogCapture log;
  EXPECT_EQ(DeviceToken::LoadOrCreate(dir.path()), "");
  EXPECT_TRUE(fs::is_directory(dir / "device_token"));
  EXPECT_EQ(log.Count("cannot read it"), 1) << testing::PrintToString(log.lines());
}

// A post without a token would leave the entry open to anyone, so a token that cannot be written
// yet (here the data folder's place holds a file) is used from memory and kept once it can be.
TEST(DeviceTokenTest, ATokenThatCannotBeKeptYetIsUsedAndKeptLater) {
  TempDir dir;
  WriteFile(dir / "plain", "x");
  LogCapture log;
  const std::string token = DeviceToken::LoadOrCreate(dir / "plain");
  EXPECT_TRUE(IsValidDeviceId(token));
  // Loading alone only returns the token. Installing it makes it current, and KeepPending then
  // works on that token.
  DeviceToken::Install(token);
  EXPECT_FALSE(DeviceToken::KeepPending());
  EXPECT_FALSE(DeviceToken::KeepPending());
  // The failed load and the two failed retries together leave a single line, so a caller may retry
  // often without filling the log.
  EXPECT_EQ(log.Count("cannot keep a new token"), 1) << testing::PrintToString(log.lines());
  EXPECT_EQ(log.lines().size(), 1u)
      << "the retries are quiet: " << testing::PrintToString(log.lines());
  // With the plain file gone, the folder can be created in its place, and the next retry succeeds.
  // After that nothing is pending, so a further call answers false.
  fs::remove(dir / "plain");
  EXPECT_TRUE(DeviceToken::KeepPending());
  EXPECT_EQ(ReadFile(dir / "plain/device_token"), token + "\n");
  EXPECT_FALSE(DeviceToken::KeepPending()) << "kept once";
  EXPECT_EQ(log.Count("now kept"), 1);
  EXPECT_EQ(DeviceToken::LoadOrCreate(dir / "plain"), token) << "the next start finds it";

  // Another run kept a token first: this one goes on with that, as the next start will.
  TempDir other;
  WriteFile(other / "plain", "x");
  DeviceToken::Install(DeviceToken::LoadOrCreate(other / "plain"));
  fs::remove(other / "plain");
  fs::create_directories(other / "plain");
  // 32 times the letter a is a well-formed token that can be told from the generated one.
  const std::string first(32, 'a');
  WriteFile(other / "plain/device_token", first + "\n");
  // True here means that the wait is over, not that this run's own token was written: Current now
  // gives the one found on disk.
  EXPECT_TRUE(DeviceToken::KeepPending());
  EXPECT_EQ(DeviceToken::Current(), first);
  // The installed token is static and would outlast this test, so it is replaced before later
  // tests run.
  DeviceToken::Install("");
}

TEST(ClockTest, ParseDateAcceptsRealDatesOnly) {
  struct Case {
    const char* text;
    bool ok;
    int year = 0, month = 0, day = 0;
  };
  // The leap year cases cover the century rule: 2000 divides by 400 and has a 29 February, 1900
  // divides only by 100 and has none. "+024-01-01" has the right length and would pass a number
  // parser that accepts a sign.
  const Case cases[] = {
      {"2024-02-29", true, 2024, 2, 29},
      {"2023-12-22", true, 2023, 12, 22},
      {"0001-01-01", true, 1, 1, 1},
      {"9999-12-31", true, 9999, 12, 31},
      {"2000-02-29", true, 2000, 2, 29},
      {"1900-02-29", false},
      {"2023-02-29", false},
      {"2024-04-31", false},
      {"2024-13-01", false},
      {"2024-00-10", false},
      {"2024-01-00", false},
      {"2024-01-32", false},
      {"0000-01-01", false},
      {"2024-1-01", false},
      {"2024/01/01", false},
      {"20240101", false},
      {"2024-01-01x", false},
      {" 2024-01-01", false},
      {"+024-01-01", false},
      {"abcd-ef-gh", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The output starts with a recognisable value so that a refused text can be shown to leave it
    // untouched. An accepted date overwrites all of it, with the time set to 12:00:00.
    LocalDateTime out{1111, 11, 11, 1, 2, 3};
    ASSERT_EQ(ParseDate(c.text, out), c.ok);
    LocalDateTime expected = c.ok ? LocalDateTime{c.year, c.month, c.day, 12, 0, 0}
                                  : LocalDateTime{1111, 11, 11, 1, 2, 3};
    EXPECT_EQ(out, expected);
  }
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Install also clears the quit flag, so each test of this fixture starts without a pending
    // quit.
    Device::Install("0123456789abcdef0123456789abcdef",
                    std::make_unique<FixedDateClock>(2023, 12, 22));
    Device::SetUrlLauncher([this](const std::string& url) { opened_.push_back(url); });
  }
  // The launcher captures this fixture, while Device keeps it in static state. It must be removed
  // before the fixture is destroyed, or a later OpenURL would write to a dead object.
  void TearDown() override { Device::SetUrlLauncher(nullptr); }
  std::vector<std::string> opened_;
  LogCapture log_;
};

TEST_F(DeviceTest, ServesTheInstalledIdentifierAndClock) {
  EXPECT_EQ(Device::deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(Device::Now(), (LocalDateTime{2023, 12, 22, 12, 0, 0}));
  Device::Vibrate();
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"Vibrate"});
  Device::SetScreenSize(720, 1280);
  EXPECT_EQ(Device::screenWidth(), 720);
  EXPECT_EQ(Device::screenHeight(), 1280);
}

TEST_F(DeviceTest, QuitIsAFlagForTheLoopClearedByInstall) {
  EXPECT_FALSE(Device::QuitRequested());
  Device::Quit();
  EXPECT_TRUE(Device::QuitRequested());
  Device::Install("x", nullptr);
  EXPECT_FALSE(Device::QuitRequested());
}

TEST_F(DeviceTest, OpensOnlyWebAddressesWithoutSpacesOrControlCharacters) {
  // Shell characters, a scheme in capitals and text outside ASCII are all acceptable. The
  // characters $(rm) do no harm because the address reaches the handler without a shell.
  const std::string accepted[] = {"http://example.com", "https://example.com/store?id=1&x=$(rm)",
                                  "HTTPS://EXAMPLE.COM/", "https://例え.jp/パス"};
  // The address with a zero byte needs its length given, 19 characters plus the zero plus x = 21;
  // built from the literal alone it would end before the zero and become a valid address.
  const std::string refused[] = {"",
                                 "ftp://example.com",
                                 "file:///etc/passwd",
                                 "javascript:alert(1)",
                                 "market://details?id=1",
                                 "http://",
                                 "https:/example.com",
                                 " https://example.com",
                                 "https://exa mple.com",
                                 "https://example.com\n--help",
                                 "https://example.com\t",
                                 std::string("https://example.com\0x", 21),
                                 "https://example.com\x7f",
                                 "-https://example.com"};
  for (const std::string& url : accepted) Device::OpenURL(url);
  for (const std::string& url : refused) Device::OpenURL(url);
  EXPECT_EQ(opened_, std::vector<std::string>(std::begin(accepted), std::end(accepted)));
  EXPECT_EQ(log_.Count("OpenURL: refused"), static_cast<int>(std::size(refused)));
  // One refused address contains a line feed. Written unchanged it would split its log entry in
  // two, and the second half would look like a line of its own.
  for (const std::string& line : log_.lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << "control characters reach the log";
  }
}

// Puts a fake xdg-open first on PATH that records its arguments, one per line.
class SystemHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldPath_ = getenv("PATH") ? getenv("PATH") : "";
    fs::path script = dir_ / "xdg-open";
    // The arguments go to args.part, which is then renamed to args. The waiting test looks for
    // args, so it cannot read a half-written file.
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                          (dir_ / "args.part").string() + "\"\nmv \"" +
                          (dir_ / "args.part").string() + "\" \"" + (dir_ / "args").string() +
                          "\"\n");
    chmod(script.c_str(), 0755);
    // The old PATH stays behind the test folder because the script itself needs mv from it.
    setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  // The recorded arguments, waiting at most 10 s for the child to write them.
  std::string WaitForArgs() {
    for (int i = 0; i < 1000 && !fs::exists(dir_ / "args"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadFile(dir_ / "args");
  }

  TempDir dir_;
  std::string oldPath_;
};

TEST_F(SystemHandlerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  // A shell would run the touch command after the semicolon, with ${IFS} standing in for a space,
  // and create the file pwned. The script prints one argument per line, so the unchanged address
  // on a single line proves that it arrived whole.
  std::string url =
      "https://example.com/?a=1;touch${IFS}" + (dir_ / "pwned").string() + "&b='x'|`id`\"";
  ASSERT_TRUE(LaunchSystemUrlHandler(url));
  EXPECT_EQ(WaitForArgs(), url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(SystemHandlerTest, AMissingHandlerIsReported) {
  // With this as the whole PATH no xdg-open can be found, neither the fake one nor one installed
  // on the machine. TearDown puts the old PATH back.
  setenv("PATH", (dir_ / "empty").c_str(), 1);
  LogCapture log;
  EXPECT_FALSE(LaunchSystemUrlHandler("https://example.com"));
  EXPECT_TRUE(log.Contains("cannot start xdg-open"));
}

}  // namespace
}  // namespace pp
