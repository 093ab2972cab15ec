// Operations of the real pulp-scores process: avatars, request limits, metrics, access log, and
// several instances on one PostgreSQL database.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "pg_cluster.h"
#include "raw_connection.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// Writes a plain picture with three bytes per pixel and quality 90. A failed ASSERT returns only
// from this helper, and the calling test goes on with the failure recorded.
void WriteJpeg(const std::filesystem::path& path, int width, int height) {
  std::vector<unsigned char> pixels(width * height * 3, 200);
  ASSERT_TRUE(stbi_write_jpg(path.c_str(), width, height, 3, pixels.data(), 90));
}

TEST(ScoreServerOps, ServesImportedAvatarsAndNothingOutsideTheirFolder) {
  TempDir dir;
  const auto data = dir / "data";
  WriteJpeg(dir / "pic.jpg", 300, 200);
  std::ofstream(dir / "fake.jpg") << "not a picture";
  const std::string dataArg = data.string();
  EXPECT_EQ(
      RunScoresCommand({"avatar-import", "abc", (dir / "pic.jpg").string(), "--data-dir", dataArg}),
      0);
  EXPECT_NE(RunScoresCommand(
                {"avatar-import", "abc", (dir / "fake.jpg").string(), "--data-dir", dataArg}),
            0);
  EXPECT_NE(RunScoresCommand(
                {"avatar-import", "../abc", (dir / "pic.jpg").string(), "--data-dir", dataArg}),
            0);
  EXPECT_NE(RunScoresCommand(
                {"avatar-import", "abc", (dir / "missing.jpg").string(), "--data-dir", dataArg}),
            0);
  // Pictures a path trick could reach: beside the folder and in the data folder.
  WriteJpeg(data / "secret.jpg", 8, 8);
  WriteJpeg(dir / "secret.jpg", 8, 8);

  ServerProcess server(data);
  const auto picture = server.Get(kApi + "avatars/abc.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_EQ(picture->body, ReadFile(data / "avatars/abc.jpg"));
  int width = 0, height = 0, channels = 0;
  ASSERT_TRUE(stbi_info_from_memory(reinterpret_cast<const unsigned char*>(picture->body.data()),
                                    static_cast<int>(picture->body.size()), &width, &height,
                                    &channels));
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
  EXPECT_EQ(server.Get(kApi + "avatars/nobody.jpg")->status, 404);

  for (const std::string path :
       {"avatars/../secret.jpg", "avatars/%2e%2e/secret.jpg", "avatars/..%2Fsecret.jpg",
        "avatars/%2E%2E%2F%2E%2E%2Fsecret.jpg", "avatars/..%5Csecret.jpg", "avatars/.jpg",
        "avatars/abc%00.jpg", "avatars/abc.jpg%00", "avatars/%2Fetc%2Fpasswd.jpg",
        "avatars/abc.jpg/", "avatars//abc.jpg"}) {
    RawConnection raw(server.port());
    ASSERT_TRUE(
        raw.Send("GET " + kApi + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    const std::string answer = raw.ReadAll();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404") || answer.starts_with("HTTP/1.1 400"))
        << path << "\n"
        << answer;
    EXPECT_EQ(answer.find("\xFF\xD8\xFF"), std::string::npos) << path;
  }
}

// Files in the avatars folder that are not what their name says: served, they could give away a
// system file or be read by a browser as a page.
TEST(ScoreServerOps, AvatarsAreOnlyRegularFilesThatDecodeAndImportsKeepOnlyPixels) {
  TempDir dir;
  const auto data = dir / "data";
  const auto avatars = data / "avatars";
  std::filesystem::create_directories(avatars);
  WriteJpeg(dir / "outside.jpg", 8, 8);
  WriteJpeg(avatars / "good.jpg", 8, 8);
  const std::string page = "<html><script>alert(1)</script></html>";
  std::ofstream(avatars / "trailing.jpg", std::ios::binary | std::ios::app)
      << ReadFile(avatars / "good.jpg") << page;
  std::ofstream(avatars / "text.jpg") << "\xFF\xD8\xFF not a picture";
  std::filesystem::create_symlink(dir / "outside.jpg", avatars / "linked.jpg");
  std::filesystem::create_symlink("/etc/passwd", avatars / "system.jpg");
  std::filesystem::create_directories(avatars / "folder.jpg");
  ASSERT_EQ(mkfifo((avatars / "fifo.jpg").c_str(), 0600), 0);

  // Import re-encodes: the page after the picture does not come along. A link planted under the
  // name it stages with is not written through.
  std::ofstream(dir / "with-page.jpg", std::ios::binary) << ReadFile(avatars / "trailing.jpg");
  std::ofstream(dir / "victim") << "keep";
  std::filesystem::create_symlink(dir / "victim", avatars / ".imported.jpg.tmp");
  ASSERT_EQ(RunScoresCommand({"avatar-import", "imported", (dir / "with-page.jpg").string(),
                              "--data-dir", data.string()}),
            0);
  EXPECT_EQ(ReadFile(dir / "victim"), "keep");
  EXPECT_EQ(ReadFile(avatars / "imported.jpg").find("<html>"), std::string::npos);

  ServerProcess server(data, {"--access-log", "off"});
  for (const char* id : {"good", "imported"}) {
    const auto served = server.Get(kApi + "avatars/" + id + ".jpg");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200) << id;
    EXPECT_EQ(served->get_header_value("X-Content-Type-Options"), "nosniff") << id;
  }
  for (const char* id : {"trailing", "text", "linked", "system", "folder", "fifo"}) {
    const auto refused = server.Get(kApi + "avatars/" + id + ".jpg");
    ASSERT_TRUE(refused) << id;
    EXPECT_EQ(refused->status, 404) << id;
    EXPECT_EQ(refused->body.find("root:"), std::string::npos) << id;
  }
}

// Pages, pictures and errors carry the headers that keep a browser from framing, sniffing or
// running anything foreign; the protocol's answers stay as the game knows them.
TEST(ScoreServerOps, EveryAnswerButTheProtocolsCarriesSecurityHeaders) {
  TempDir dir;
  ServerProcess server(dir / "data", {"--access-log", "off"});
  for (const char* path : {"/", "/?name=x", "/privacy.html", "/store/pulp-parade", "/healthz",
                           "/metrics", "/nothing", "/pictures/none.png"}) {
    const auto answer = server.Get(path);
    ASSERT_TRUE(answer) << path;
    const std::string policy = answer->get_header_value("Content-Security-Policy");
    EXPECT_NE(policy.find("default-src 'self'"), std::string::npos) << path << ": " << policy;
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos) << path;
    EXPECT_EQ(policy.find("script-src 'self' 'unsafe-inline'"), std::string::npos) << path;
    EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff") << path;
    EXPECT_EQ(answer->get_header_value("X-Frame-Options"), "DENY") << path;
    EXPECT_EQ(answer->get_header_value("Referrer-Policy"), "no-referrer") << path;
  }
  const auto protocol = server.Post("GetScore.php", {{"limit", "5"}});
  ASSERT_TRUE(protocol);
  EXPECT_EQ(protocol->body, "null");
  EXPECT_FALSE(protocol->has_header("Content-Security-Policy"));
}

TEST(ScoreServerOps, RefusesOversizedBodiesAndDropsSilentClients) {
  TempDir dir;
  ServerProcess server(dir / "data",
                       {"--threads", "2", "--read-timeout", "1", "--keep-alive", "1"});
  auto huge = PostForm("big", 5);
  huge.find("name")->second = std::string(100000, 'x');
  const auto refused = server.Post("PostScore.php", huge);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);
  EXPECT_NE(refused->body, "Done");

  // A client that stops mid-request loses its connection; the server keeps serving others.
  RawConnection silent(server.port());
  ASSERT_TRUE(silent.Send("POST " + kApi + "PostScore.php HTTP/1.1\r\nHost: x\r\nContent-Le"));
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("other", 5)), "Done");
  EXPECT_EQ(silent.ReadAll().find("Done"), std::string::npos);
  EXPECT_EQ(server.Ask("GetScore.php", {{"limit", "10"}}), "1;N;5;0;0;other\n");
}

TEST(ScoreServerOps, CountsRequestsByEndpointAndLogsEachOnce) {
  TempDir dir;
  const auto log = dir / "access.log";
  ServerProcess server(dir / "data", {"--access-log", log.string()});
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("abc", 5)), "Done");
  EXPECT_EQ(server.Ask("PostScore.php", PostForm("abc", 6)), "Done");
  EXPECT_EQ(server.Post("PostScore.php", {{"idDevice", "abc"}})->status, 400);
  EXPECT_EQ(server.Post("GetMyScore.php", {{"idDevice", "abc"}})->status, 200);
  EXPECT_EQ(server.Get("/no\x01such")->status, 404);
  const auto health = server.Get("/healthz");
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->body, "ok\n");

  // A request is counted just after its answer went out: wait until only the metrics request
  // itself is in flight.
  std::string metrics;
  size_t metricsRequests = 0;
  for (int i = 0; i < 200; ++i) {
    metrics = server.Get("/metrics")->body;
    ++metricsRequests;
    if (metrics.find("pulp_scores_requests_in_flight 1\n") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (const char* line :
       {"pulp_scores_requests_total{endpoint=\"post_score\",code=\"2xx\"} 2\n",
        "pulp_scores_requests_total{endpoint=\"post_score\",code=\"4xx\"} 1\n",
        "pulp_scores_errors_total{endpoint=\"post_score\"} 1\n",
        "pulp_scores_request_duration_seconds_count{endpoint=\"post_score\"} 3\n",
        "pulp_scores_request_duration_seconds_bucket{endpoint=\"post_score\",le=\"+Inf\"} 3\n",
        "pulp_scores_requests_total{endpoint=\"get_my_score\",code=\"2xx\"} 1\n",
        "pulp_scores_errors_total{endpoint=\"other\"} 1\n",
        "pulp_scores_requests_total{endpoint=\"healthz\",code=\"2xx\"} 1\n",
        "# TYPE pulp_scores_request_duration_seconds histogram\n"}) {
    EXPECT_NE(metrics.find(line), std::string::npos) << line << "\nin\n" << metrics;
  }
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
  std::istringstream lines(ReadFile(log));
  std::vector<std::string> entries;
  for (std::string line; std::getline(lines, line);) entries.push_back(line);
  ASSERT_EQ(entries.size(), 6 + metricsRequests) << ReadFile(log);
  // Each line is written by the worker that answered, after the answer went out, so lines of
  // requests made one after another may land in either order.
  auto logged = [&entries](const std::string& text) {
    return std::any_of(entries.begin(), entries.end(),
                       [&text](const std::string& e) { return e.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(logged("\"POST /Harrowmoor/Kestrelpaw/PostScore.php\" 200 4 ")) << ReadFile(log);
  EXPECT_TRUE(logged("\"GET /no\\x01such\" 404")) << ReadFile(log);
}

TEST(ScoreServerOps, TwoInstancesOnOnePostgresServeOneLeaderboard) {
  const auto uri = PgCluster::FreshDatabase();
  if (!uri) GTEST_SKIP() << PgCluster::SkipReason();
  TempDir dir;
  ServerProcess a(dir / "a", {"--db", *uri, "--access-log", "off", "--post-rate", "0"});
  ServerProcess b(dir / "b", {"--db", *uri, "--access-log", "off", "--post-rate", "0"});
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      const ServerProcess& target = w % 2 ? a : b;
      for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(
            target.Ask("PostScore.php",
                       PostForm(std::string("d").append(std::to_string((w * 7 + i) % 25)), i % 9)),
            "Done");
      }
    });
  }
  for (auto& writer : writers) writer.join();
  const std::string list = a.Ask("GetScore.php", {{"limit", "100"}});
  EXPECT_EQ(list, b.Ask("GetScore.php", {{"limit", "100"}}));
  // Every rank, asked of either instance, agrees with the shared list.
  std::vector<std::pair<std::string, int>> rows;
  std::istringstream in(list);
  for (std::string row; std::getline(in, row);) {
    std::vector<std::string> f;
    std::istringstream fields(row);
    for (std::string field; std::getline(fields, field, ';');) f.push_back(field);
    rows.emplace_back(f.at(5), std::stoi(f.at(2)));
  }
  ASSERT_EQ(rows.size(), 25u);
  for (const auto& [id, score] : rows) {
    int better = 0;
    for (const auto& other : rows) better += other.second > score;
    const std::string expected = std::string(";").append(std::to_string(score)) +
                                 std::string(";").append(std::to_string(better + 1)) + ";";
    EXPECT_NE(a.Ask("GetMyScore.php", {{"idDevice", id}}).find(expected), std::string::npos);
    EXPECT_NE(b.Ask("GetMyScore.php", {{"idDevice", id}}).find(expected), std::string::npos);
  }
}

}  // namespace
}  // namespace pp::test
