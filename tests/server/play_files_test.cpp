// The browser build under /play/: types, gzip by Accept-Encoding, cache rules by name, the
// revalidated page, and the page a server without a build shows.
#include "server/play_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace pp {
namespace {

// Returns the first header whose name matches exactly, case included, or "" when there is none. An
// empty expected value in the tests therefore stands for an absent header.
std::string Header(const HttpResponse& r, const std::string& name) {
  for (const auto& [n, v] : r.headers)
    if (n == name) return v;
  return "";
}

HttpRequest Get(std::string path, std::string acceptEncoding = "", std::string ifNoneMatch = "") {
  HttpRequest r;
  r.method = "GET";
  r.path = std::move(path);
  r.acceptEncoding = std::move(acceptEncoding);
  r.ifNoneMatch = std::move(ifNoneMatch);
  return r;
}

// GoogleTest builds a new fixture object for each test, so files one test adds to dir are not
// there for the next.
class PlayFilesTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // Each .gz file holds plain marker text instead of real gzip data, so a response body shows
  // which of the two files was sent. The .data file, like the .js one, has no .gz partner.
  void SetUp() override {
    Write("index.html", "<html>page</html>");
    Write("index.html.gz", "gz-page");
    Write("pulp-parade.0123456789ab.wasm", "wasm-bytes");
    Write("pulp-parade.0123456789ab.wasm.gz", "gz-wasm");
    Write("pulp-parade.fedcba987654.js", "js-bytes");  // no gzip copy
    Write("pulp-parade.0123456789ab.data", "data-bytes");
  }
  test::TempDir dir;
};

// The table crosses file kinds with Accept-Encoding values. "gzip;q=0, br" names gzip but refuses
// it, so the plain wasm bytes are expected; the .js and .data rows accept gzip but have no
// compressed copy to get. The page must be revalidated, while names carrying a hash may be cached
// for 31536000 seconds, which is 365 days.
TEST_F(PlayFilesTest, EachFileGoesOutWithItsTypeCacheRuleAndEncoding) {
  const PlayFiles play(dir.path());
  struct Case {
    std::string path, accept, status, type, cache, encoding, body;
  } cases[] = {
      {"/play/", "gzip, br", "200", "text/html; charset=utf-8", "no-cache", "gzip", "gz-page"},
      {"/play/index.html", "", "200", "text/html; charset=utf-8", "no-cache", "",
       "<html>page</html>"},
      {"/play/pulp-parade.0123456789ab.wasm", "gzip", "200", "application/wasm",
       "public, max-age=31536000, immutable", "gzip", "gz-wasm"},
      {"/play/pulp-parade.0123456789ab.wasm", "gzip;q=0, br", "200", "application/wasm",
       "public, max-age=31536000, immutable", "", "wasm-bytes"},
      {"/play/pulp-parade.0123456789ab.wasm", "identity", "200", "application/wasm",
       "public, max-age=31536000, immutable", "", "wasm-bytes"},
      {"/play/pulp-parade.fedcba987654.js", "gzip", "200", "text/javascript; charset=utf-8",
       "public, max-age=31536000, immutable", "", "js-bytes"},
      {"/play/pulp-parade.0123456789ab.data", "*", "200", "application/octet-stream",
       "public, max-age=31536000, immutable", "", "data-bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " accepting '" + c.accept + "'");
    const auto r = play.Answer(Get(c.path, c.accept));
    // Answer may return nothing, so this stops the test before r is dereferenced.
    ASSERT_TRUE(r);
    EXPECT_EQ(std::to_string(r->status), c.status);
    EXPECT_EQ(r->contentType, c.type);
    EXPECT_EQ(Header(*r, "Cache-Control"), c.cache);
    EXPECT_EQ(Header(*r, "Content-Encoding"), c.encoding);
    // Vary is expected on uncompressed answers as well, since a cache must keep the variants apart
    // whichever it stores first.
    EXPECT_EQ(Header(*r, "Vary"), "Accept-Encoding");
    EXPECT_EQ(r->body, c.body);
  }
}

TEST_F(PlayFilesTest, ThePageRevalidatesAgainstItsTag) {
  const PlayFiles play(dir.path());
  const auto first = play.Answer(Get("/play/"));
  ASSERT_TRUE(first);
  const std::string tag = Header(*first, "ETag");
  ASSERT_FALSE(tag.empty());
  // Sending the tag back unchanged must give 304 with no body, while a tag that does not match
  // gets the full page again.
  const auto again = play.Answer(Get("/play/", "", tag));
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  EXPECT_EQ(play.Answer(Get("/play/", "", "\"stale\""))->status, 200);
}

TEST_F(PlayFilesTest, OnlyTheBuildsOwnFilesAreServedAndOtherPathsAreNotItsBusiness) {
  std::filesystem::create_directories(dir / "sub");
  Write("sub/secret.txt", "no");
  const PlayFiles play(dir.path());
  // A missing file, a file in a subfolder, a path climbing with .. and a direct request for a .gz
  // copy all get 404, although the last three name files that exist in the fixture.
  for (const char* path :
       {"/play/missing.js", "/play/sub/secret.txt", "/play/../index.html", "/play/index.html.gz"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(play.Answer(Get(path))->status, 404);
  }
  const auto bare = play.Answer(Get("/play"));
  EXPECT_EQ(bare->status, 301);
  EXPECT_EQ(Header(*bare, "Location"), "/play/");
  // An empty result differs from a 404: it leaves the path to someone else. "/playground" shows
  // that sharing the prefix "/play" is not enough to be claimed.
  EXPECT_FALSE(play.Answer(Get("/")));
  EXPECT_FALSE(play.Answer(Get("/playground")));
}

TEST(PlayFilesWithoutBuild, PlaySaysThereIsNoBuildAndHowToMakeOne) {
  test::TempDir empty;
  // An existing folder with no files and a folder that does not exist must behave alike.
  for (const std::filesystem::path& folder : {empty.path(), empty / "absent"}) {
    const PlayFiles play(folder);
    EXPECT_TRUE(play.empty());
    for (const char* path : {"/play/", "/play/pulp-parade.0123456789ab.wasm"}) {
      const auto r = play.Answer(Get(path));
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, 503);
      EXPECT_NE(r->body.find("make web"), std::string::npos);
      // no-store keeps this 503 out of caches, so it cannot outlive the moment a build appears.
      EXPECT_EQ(Header(*r, "Cache-Control"), "no-store");
    }
  }
}

}  // namespace
}  // namespace pp
