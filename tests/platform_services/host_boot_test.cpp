// The app's start-up as far as the data folder goes: the device token.
#include <gtest/gtest.h>

#include "app/engine_host.h"
#include "platform/device/device_token.h"
#include "test_support.h"

namespace pp {
namespace {

using namespace test;

// Runs one complete start. The host is destroyed on return, so two calls with the same folder act
// like two launches of the app; the token is read while the host still exists.
std::string BootAndReadToken(const std::filesystem::path& dataDir) {
  HostOptions options = HostOptions::Defaults();
  options.dataDir = dataDir;
  options.scene.clear();
  options.memoryStore = true;
  EngineHost host(options);
  std::string error;
  EXPECT_TRUE(host.Boot(&error)) << error;
  return DeviceToken::Current();
}

TEST(HostBootTest, TheFirstStartMakesTheTokenAndLaterStartsSendTheSameOne) {
  TempDir dir;
  LogCapture log;
  const std::string first = BootAndReadToken(dir / "data");
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(ReadFile(dir / "data" / "device_token"), first + "\n");
  // Only the file in the data folder links the two starts, given that each has its own host.
  EXPECT_EQ(BootAndReadToken(dir / "data"), first);
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find(first), std::string::npos) << line;
  EXPECT_EQ(ReadFile(dir / "data" / "pulp-parade.log").find(first), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "data" / "services.jsonl").find(first), std::string::npos);
  // The token outlives the host, so it is replaced here to keep it from later tests in this
  // process.
  DeviceToken::Install("");
}

}  // namespace
}  // namespace pp
