// The server log and the access log: their line formats, the journal, and reopening on SIGHUP.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "server/access_log.h"
#include "server/server_log.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::regex kServerLine(
    R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (info|warning|error) [^\n]+)");

TEST(ServerLog, LinesCarryUtcTimeAndLevelOrTheJournalPriority) {
  const std::string plain = FormatLogLine(LogLevel::kError, "storage error: disk\nfull", false);
  EXPECT_TRUE(std::regex_match(plain, std::regex(R"(\S+Z error storage error: disk full\n)")))
      << plain;
  EXPECT_TRUE(std::regex_match(plain.substr(0, plain.size() - 1), kServerLine)) << plain;
  EXPECT_EQ(FormatLogLine(LogLevel::kError, "x", true), "<3>x\n");
  EXPECT_EQ(FormatLogLine(LogLevel::kWarning, "x", true), "<4>x\n");
  EXPECT_EQ(FormatLogLine(LogLevel::kInfo, "a\r\nb", true), "<6>a  b\n");
}

TEST(ServerLog, JournalStreamCountsOnlyForTheFileItNames) {
  TempDir dir;
  const int fd = open((dir / "stream").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  struct stat status {};
  ASSERT_EQ(fstat(fd, &status), 0);
  const std::string self = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  EXPECT_TRUE(StreamIsJournal(self.c_str(), fd));
  const std::string otherInode =
      std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino + 1);
  for (const char* other : {otherInode.c_str(), "", "garbage", "1:2:3", "12"}) {
    EXPECT_FALSE(StreamIsJournal(other, fd)) << other;
  }
  EXPECT_FALSE(StreamIsJournal(nullptr, fd));
  close(fd);
}

TEST(AccessLog, CombinedFormatIsWhatLogAnalysersRead) {
  TempDir dir;
  const auto path = dir / "access.log";
  {
    AccessLog log(path.string(), AccessLogFormat::kCombined);
    HttpRequest request;
    request.method = "GET";
    request.path = "/";
    request.target = "/?name=a b\"c";
    request.version = "HTTP/1.1";
    request.peer = "203.0.113.7";
    request.userAgent = "Mozilla/5.0 \"quoted\"\n";
    log.Write(request, 200, 512, 0.001);
    request.method = "POST";
    request.target = "/Harrowmoor/Kestrelpaw/PostScore.php";
    request.referer = "https://example.org/";
    request.userAgent.clear();
    log.Write(request, 429, 0, 0.001);
  }
  const auto lines = Lines(ReadFile(path));
  ASSERT_EQ(lines.size(), 2u) << ReadFile(path);
  const std::regex time(R"(\[\d\d/[A-Z][a-z]{2}/\d{4}:\d\d:\d\d:\d\d \+0000\])");
  EXPECT_TRUE(std::regex_match(lines[0],
                               std::regex(R"(203\.0\.113\.7 - - )" + std::string(R"(\[[^\]]+\])") +
                                          R"( "GET /\?name=a\\x20b\\x22c HTTP/1\.1" 200 512 "-" )"
                                          R"("Mozilla/5\.0\\x20\\x22quoted\\x22\\x0a")")))
      << lines[0];
  EXPECT_TRUE(std::regex_search(lines[0], time)) << lines[0];
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex(R"(203\.0\.113\.7 - - \[[^\]]+\] )"
                           R"("POST /Harrowmoor/Kestrelpaw/PostScore\.php HTTP/1\.1" 429 - )"
                           R"("https://example\.org/" "-")")))
      << lines[1];
}

// logrotate moves both logs away, then sends SIGHUP: the server writes on to new files of the
// same names and the moved ones keep every line written before.
TEST(ServerLogs, SighupReopensBothLogsForAppending) {
  TempDir dir;
  const auto access = dir / "access.log";
  const auto serverLog = dir / "server.log";
  std::ofstream(serverLog) << "an earlier line\n";
  ServerProcess server(dir / "data", {"--access-log", access.string(), "--log", serverLog.string(),
                                      "--access-log-format", "combined"});
  // An access line is written just after its answer went out: wait for it.
  const auto logged = [](const std::filesystem::path& file, const std::string& text) {
    for (int i = 0; i < 3000 && ReadFile(file).find(text) == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadFile(file).find(text) != std::string::npos;
  };
  ASSERT_EQ(server.Get("/healthz")->status, 200);
  ASSERT_TRUE(logged(access, "/healthz"));
  std::filesystem::rename(access, dir / "access.log.1");
  std::filesystem::rename(serverLog, dir / "server.log.1");
  // Until SIGHUP the server writes on to the moved files.
  ASSERT_EQ(server.Get("/robots-before")->status, 404);
  ASSERT_TRUE(logged(dir / "access.log.1", "/robots-before"));
  server.Signal(SIGHUP);
  // The reopen is logged in the new server log once it has happened.
  ASSERT_TRUE(logged(serverLog, "logs reopened"));
  ASSERT_EQ(server.Get("/after")->status, 404);
  ASSERT_TRUE(logged(access, "/after"));
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0) << server.ErrorOutput();

  const std::string oldAccess = ReadFile(dir / "access.log.1");
  EXPECT_NE(oldAccess.find("\"GET /healthz HTTP/1.1\" 200"), std::string::npos) << oldAccess;
  EXPECT_NE(oldAccess.find("/robots-before"), std::string::npos) << oldAccess;
  EXPECT_EQ(oldAccess.find("/after"), std::string::npos) << oldAccess;
  const auto newAccess = Lines(ReadFile(access));
  ASSERT_EQ(newAccess.size(), 1u) << ReadFile(access);
  EXPECT_NE(newAccess[0].find("\"GET /after HTTP/1.1\" 404"), std::string::npos);

  const auto oldServer = Lines(ReadFile(dir / "server.log.1"));
  ASSERT_GE(oldServer.size(), 2u);
  EXPECT_EQ(oldServer[0], "an earlier line");
  EXPECT_NE(ReadFile(dir / "server.log.1").find(" info listening on 127.0.0.1:"),
            std::string::npos);
  const auto newServer = Lines(ReadFile(serverLog));
  ASSERT_FALSE(newServer.empty());
  EXPECT_NE(newServer.front().find("logs reopened"), std::string::npos) << newServer.front();
  EXPECT_NE(newServer.back().find(" info stopped"), std::string::npos) << newServer.back();
  for (size_t i = 1; i < oldServer.size(); ++i) {
    EXPECT_TRUE(std::regex_match(oldServer[i], kServerLine)) << oldServer[i];
  }
  for (const std::string& line : newServer)
    EXPECT_TRUE(std::regex_match(line, kServerLine)) << line;
  EXPECT_EQ(server.ErrorOutput(), "");
}

// Under systemd standard error goes to the journal, which times each line itself.
TEST(ServerLogs, LeavesTheTimeToTheJournal) {
  TempDir dir;
  // The stream the server's standard error is appended to (see ServerProcess).
  const auto stream = dir / "data.stderr";
  std::ofstream(stream).flush();
  struct stat status {};
  ASSERT_EQ(stat(stream.c_str(), &status), 0);
  const std::string journal = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  setenv("JOURNAL_STREAM", journal.c_str(), 1);
  ServerProcess server(dir / "data", {"--access-log", "off"});
  unsetenv("JOURNAL_STREAM");
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
  const auto lines = Lines(server.ErrorOutput());
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(<[346]>[^<\d][^\n]*)"))) << line;
  }
  EXPECT_NE(server.ErrorOutput().find("<6>listening on"), std::string::npos);
  EXPECT_NE(server.ErrorOutput().find("<6>stopped"), std::string::npos);
}

}  // namespace
}  // namespace pp::test
