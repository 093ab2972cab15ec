// The server's command line and its settings file.
#include "server/server_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "support/temp_dir.h"

namespace pp {
namespace {

ServerOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "pulp-scores");
  return ParseServerOptions(static_cast<int>(args.size()), args.data());
}

TEST(ServerOptions, ASettingsFileSetsLongOptionsAndTheCommandLineWins) {
  test::TempDir dir;
  std::ofstream(dir / "scores.conf") << "# the service's settings\n"
                                        "listen = 0.0.0.0:9100\n"
                                        "threads = 3\n"
                                        "data-dir = /var/lib/pulp-scores\n"
                                        "access-log = /var/log/pulp-scores/access.log\n";
  const std::string conf = (dir / "scores.conf").string();
  const ServerOptions fromFile = Parse({"--config", conf.c_str()});
  EXPECT_EQ(fromFile.host, "0.0.0.0");
  EXPECT_EQ(fromFile.port, 9100);
  EXPECT_EQ(fromFile.threads, 3);
  EXPECT_EQ(fromFile.dataDir, "/var/lib/pulp-scores");
  EXPECT_EQ(fromFile.accessLog, "/var/log/pulp-scores/access.log");

  const ServerOptions overridden =
      Parse({"--config", conf.c_str(), "--listen", "127.0.0.1:0", "--threads", "1"});
  EXPECT_EQ(overridden.host, "127.0.0.1");
  EXPECT_EQ(overridden.port, 0);
  EXPECT_EQ(overridden.threads, 1);
  EXPECT_EQ(overridden.dataDir, "/var/lib/pulp-scores");
}

TEST(ServerOptions, WrongSettingsAreRefusedWithTheOneThingThatIsWrong) {
  test::TempDir dir;
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"threads = 0\n", "threads"},
      {"listen = nowhere\n", "HOST:PORT"},
      {"no-such-option = 1\n", "no-such-option"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "bad.conf") << c.file;
    const std::string conf = (dir / "bad.conf").string();
    try {
      Parse({"--config", conf.c_str()});
      ADD_FAILURE() << c.file << " was accepted";
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << c.file << " -> " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << "one line, not the help: " << message;
    }
  }
  EXPECT_THROW(Parse({"--config", (dir / "missing.conf").string().c_str()}), std::invalid_argument);
}

TEST(ServerOptions, VersionNamesTheProgramAndItsCommit) {
  EXPECT_TRUE(Parse({"--version"}).version);
  const std::string version = ServerVersion();
  EXPECT_EQ(version.rfind("pulp-scores ", 0), 0u) << version;
  EXPECT_NE(version.find("(commit "), std::string::npos) << version;
}

}  // namespace
}  // namespace pp
