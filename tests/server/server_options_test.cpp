// Settings from flags, the PULP_SCORES_* environment and the config file, and their printout.
#include "server/server_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "support/temp_dir.h"

namespace pp {
namespace {

using test::TempDir;

// Sets an environment variable for the life of the guard.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)) {
    if (value) setenv(name_.c_str(), value->c_str(), 1);
  }
  ~ScopedEnvironment() { unsetenv(name_.c_str()); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
};

ServerOptions Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "pulp-scores");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseServerOptions(static_cast<int>(argv.size()), argv.data());
}

// Each call writes a new file.
std::filesystem::path WriteConfig(const TempDir& dir, const std::string& text) {
  static int files = 0;
  auto path = dir / ("pulp-scores-" + std::to_string(++files) + ".conf");
  std::ofstream(path) << text;
  return path;
}

TEST(ServerOptions, FlagsBeatTheEnvironmentWhichBeatsTheFileWhichBeatsDefaults) {
  struct Case {
    std::optional<std::string> file, environment, flag;
    int threads;
  };
  const std::vector<Case> cases = {
      {{}, {}, {}, 4},   {"3", {}, {}, 3},  {{}, "5", {}, 5},   {"3", "5", {}, 5},
      {"3", {}, "7", 7}, {{}, "5", "7", 7}, {"3", "5", "7", 7},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> args = {
        "--config", WriteConfig(dir, c.file ? "threads = " + *c.file + "\n" : "").string()};
    if (c.flag) args.insert(args.end(), {"--threads", *c.flag});
    ScopedEnvironment environment("PULP_SCORES_THREADS", c.environment);
    EXPECT_EQ(Parse(args).threads, c.threads)
        << "file " << c.file.value_or("-") << ", environment " << c.environment.value_or("-")
        << ", flag " << c.flag.value_or("-");
  }
}

TEST(ServerOptions, ConfigFileTakesEveryLongOptionAndRefusesUnknownOnes) {
  TempDir dir;
  const auto config = WriteConfig(dir,
                                  "# the operator's settings\n"
                                  "listen = \"[::1]:9000\"\n"
                                  "data-dir = \"/srv/scores\"\n"
                                  "sync = \"full\"\n"
                                  "post-rate = 2.5\n"
                                  "max-connections-per-address = 8\n");
  const ServerOptions options = Parse({"--config", config.string()});
  EXPECT_EQ(options.host, "::1");
  EXPECT_EQ(options.port, 9000);
  EXPECT_EQ(options.dataDir, "/srv/scores");
  EXPECT_EQ(options.AvatarsFolder(), "/srv/scores/avatars");
  EXPECT_EQ(options.sync, SqliteSync::kFull);
  EXPECT_EQ(options.postRate, 2.5);
  EXPECT_EQ(options.maxConnectionsPerAddress, 8);

  // A misspelt setting, a bad value, or a named file that is missing is an error, not a default.
  EXPECT_THROW(Parse({"--config", WriteConfig(dir, "thread = 3\n").string()}),
               std::invalid_argument);
  EXPECT_THROW(Parse({"--config", WriteConfig(dir, "threads = 0\n").string()}),
               std::invalid_argument);
  EXPECT_THROW(Parse({"--config", (dir / "missing.conf").string()}), std::invalid_argument);
  {
    ScopedEnvironment environment("PULP_SCORES_CONFIG", (dir / "missing.conf").string());
    EXPECT_THROW(Parse({}), std::invalid_argument);
  }
  {
    ScopedEnvironment environment("PULP_SCORES_CONFIG", config.string());
    EXPECT_EQ(Parse({}).port, 9000);
  }
  ScopedEnvironment environment("PULP_SCORES_SYNC", "sometimes");
  EXPECT_THROW(Parse({}), std::invalid_argument);
}

TEST(ServerOptions, PrintedConfigNamesSourcesMasksPasswordsAndReadsBackTheSame) {
  TempDir dir;
  const auto config = WriteConfig(dir, "post-burst = 9\nkeep-alive = 2\n");
  ScopedEnvironment environment("PULP_SCORES_KEEP_ALIVE", "3");
  const ServerOptions printed =
      Parse({"--config", config.string(), "--print-config", "--db",
             "postgresql://scores:hunter2@db.example:5432/scores?password=hunter2"});
  const std::string& text = printed.printedConfig;
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
  EXPECT_NE(
      text.find("db = \"postgresql://scores:***@db.example:5432/scores?password=***\"  # flag"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("post-burst = 9  # config file"), std::string::npos) << text;
  EXPECT_NE(text.find("keep-alive = 3  # environment PULP_SCORES_KEEP_ALIVE"), std::string::npos)
      << text;
  EXPECT_NE(text.find("threads = 4  # default"), std::string::npos) << text;

  // Without a password the printout is a config file giving the same settings.
  const std::string again =
      Parse({"--config", config.string(), "--print-config", "--listen", "0.0.0.0:80",
             "--trusted-proxy", "10.0.0.0/8", "--trusted-proxy", "::1,192.0.2.7"})
          .printedConfig;
  const ServerOptions reread = Parse({"--config", WriteConfig(dir, again).string()});
  EXPECT_EQ(reread.host, "0.0.0.0");
  EXPECT_EQ(reread.port, 80);
  EXPECT_EQ(reread.postBurst, 9);
  EXPECT_EQ(reread.keepAliveSeconds, 3);
  EXPECT_EQ(reread.accessLog, "-");
  EXPECT_EQ(reread.dataDir, "scores-data");
  for (const char* proxy : {"10.1.2.3", "::1", "192.0.2.7"}) {
    EXPECT_TRUE(reread.proxies.Trusts(*IpAddress::Parse(proxy))) << proxy << "\n" << again;
  }
  EXPECT_FALSE(reread.proxies.Trusts(*IpAddress::Parse("192.0.2.8")));
  EXPECT_TRUE(
      Parse({"--config", WriteConfig(dir, "trusted-proxy = \"\"\n").string()}).proxies.empty());
  EXPECT_THROW(Parse({"--trusted-proxy", "10.0.0.0/40"}), std::invalid_argument);
}

TEST(ServerOptions, MasksEveryFormOfDatabasePassword) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"sqlite", "sqlite"},
      {"sqlite:/var/lib/x:y@z.db", "sqlite:/var/lib/x:y@z.db"},
      {"postgresql://scores@host/db", "postgresql://scores@host/db"},
      {"postgresql://scores:pw@host/db", "postgresql://scores:***@host/db"},
      {"postgres://:pw@host", "postgres://:***@host"},
      {"postgresql:///db?user=u&password=pw&sslmode=require",
       "postgresql:///db?user=u&password=***&sslmode=require"},
      {"postgresql://h/db?PASSWORD=pw", "postgresql://h/db?PASSWORD=***"},
  };
  for (const auto& [db, masked] : cases) EXPECT_EQ(MaskDbPassword(db), masked) << db;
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
