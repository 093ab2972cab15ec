/*
 * Runs HttpClient against a real HTTP server on the loopback address and checks what each finished
 * request reports. Tests start a request, drive the client through Poll until the request is done,
 * then read its error, status, text, bytes or texture. Handlers on the server's threads copy what
 * they received into the fixture, where the tests compare it under a shared mutex. Named gates
 * hold chosen answers back, which lets a test decide the order in which requests finish. The last
 * tests read local files through file URLs and need no server.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "image/test_images.h"
#include "net/loopback_server.h"
#include "platform/image/image_codec.h"

namespace pp {
namespace {

using namespace std::chrono_literals;
using test::LogCapture;
using test::MarkedTexture;

// Polls until `done` holds, one millisecond apart, and returns how many polls that took. Gives
// up after ten seconds so that a broken client fails the test instead of hanging it.
int PollUntil(HttpClient& client, const std::function<bool()>& done) {
  // The steady clock keeps the limit right even if the system time is changed during a test.
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  int polls = 0;
  while (!done() && std::chrono::steady_clock::now() < giveUp) {
    client.Poll();
    ++polls;
    // Asks again after the poll so that a request which has just finished costs no extra sleep.
    if (!done()) std::this_thread::sleep_for(1ms);
  }
  return polls;
}

// A failed ASSERT leaves only this function, so the calling test still runs on to its own checks.
// The URL in the message tells which request hung.
void Await(HttpClient& client, const std::shared_ptr<HttpRequest>& r) {
  PollUntil(client, [&] { return r->isDone(); });
  ASSERT_TRUE(r->isDone()) << r->url();
}

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    httplib::Server& s = server_.routes();
    // Runs on a server thread while the test thread may be reading the same fields, hence the lock
    // here and in the tests. The fields hold the latest request only, as each call overwrites
    // them.
    const auto record = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu_);
      body_ = req.body;
      contentType_ = req.get_header_value("Content-Type");
      params_ = req.params;
      files_ = req.files;
      res.set_content("Done", "text/plain");
    };
    s.Post("/form", record);
    s.Post("/upload", record);
    s.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
      const std::vector<uint8_t> png = EncodePng(picture_);
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such picture", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(200'000, 'x'), "text/plain");
    });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(1500ms);
      res.set_content("late", "text/plain");
    });
    s.Get(R"(/held/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      // The wait ends after ten seconds even if the gate stays shut, and the answer is then sent
      // anyway. The captured word of the path is the gate's name, so /held/b waits for gate "b".
      server_.gates().Wait(req.matches[1], 10s);
      res.set_content("held " + std::string(req.matches[1]), "text/plain");
    });
    server_.Start();
  }

  // Declared before the server so that it outlives the server threads that encode it.
  const Texture picture_ = MarkedTexture(40, 30);
  test::LoopbackServer server_;
  HttpClient client_;
  std::mutex mu_;
  std::string body_, contentType_;
  httplib::Params params_;
  httplib::MultipartFormDataMap files_;
};

TEST_F(HttpClientTest, FormPostSendsFieldsInOrderAndEscaped) {
  const FormFields fields = {
      {"idDevice", "a1b2"}, {"name", "Tom & Jerry"},          {"score", "12"},
      {"q", "x=y+z;w"},     {"emoji", "Zo\u00eb \U0001F353"}, {"empty", ""}};
  const auto r = client_.Post(server_.Url("/form"), fields);
  Await(client_, r);
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->text(), "Done");
  std::lock_guard lock(mu_);
  EXPECT_EQ(contentType_, "application/x-www-form-urlencoded");
  EXPECT_EQ(body_,
            "idDevice=a1b2&name=Tom+%26+Jerry&score=12&q=x%3Dy%2Bz%3Bw"
            "&emoji=Zo%C3%AB+%F0%9F%8D%93&empty=");
  // The server's own decoder must give back the original values, each name exactly once.
  for (const auto& [name, value] : fields) {
    ASSERT_EQ(params_.count(name), 1u) << name;
    EXPECT_EQ(params_.find(name)->second, value) << name;
  }
}

TEST_F(HttpClientTest, MultipartCarriesTheFileFieldItsNameAndBytes) {
  std::vector<uint8_t> bytes = EncodePng(picture_);
  // Puts a line break and leading dashes, the shape of a multipart delimiter, inside the file, and
  // a zero byte at its end. A body cut at either would no longer match.
  const std::string tricky = "\r\n--boundary\r\n";
  bytes.insert(bytes.end(), tricky.begin(), tricky.end());
  bytes.push_back(0);
  const auto r = client_.PostMultipart(server_.Url("/upload"), {{"caption", "a;b & c"}},
                                       {"image", "Screenshot.png", "image/png", bytes});
  Await(client_, r);
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->text(), "Done");
  std::lock_guard lock(mu_);
  EXPECT_TRUE(contentType_.starts_with("multipart/form-data")) << contentType_;
  ASSERT_EQ(files_.count("image"), 1u);
  const httplib::MultipartFormData& file = files_.find("image")->second;
  EXPECT_EQ(file.filename, "Screenshot.png");
  EXPECT_EQ(file.content_type, "image/png");
  EXPECT_EQ(file.content, std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(files_.count("caption"), 1u);
  EXPECT_EQ(files_.find("caption")->second.content, "a;b & c");
}

// The second texture() call must return the same object, so the picture is decoded once and kept.
TEST_F(HttpClientTest, GetDecodesAPictureOnce) {
  const auto r = client_.Get(server_.Url("/picture.png"));
  Await(client_, r);
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->bytes().size(), EncodePng(picture_).size());
  const TexturePtr tex = r->texture();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->rgba(), picture_.rgba());
  EXPECT_EQ(r->texture(), tex);
}

TEST_F(HttpClientTest, ATextBodyIsNoPicture) {
  const auto r = client_.Post(server_.Url("/form"), {});
  Await(client_, r);
  // Capturing starts after the request is done, so the log holds only what texture() writes. Two
  // calls and one line show that a failed decode is remembered too.
  LogCapture log;
  EXPECT_EQ(r->texture(), nullptr);
  EXPECT_EQ(r->texture(), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("/form"), std::string::npos) << log.lines[0];
}

TEST_F(HttpClientTest, FailuresGiveAnErrorAnEmptyTextAndALogLine) {
  HttpClient small({.maxBodyBytes = 1000});
  // Status is 0 where no HTTP answer came at all. The oversized body keeps status 200, because the
  // server did answer, yet still counts as a failure: 200000 bytes against a limit of 1000.
  const struct {
    HttpClient& client;
    std::string url;
    std::string errorPart;
    long status;
  } cases[] = {
      {client_, "http://127.0.0.1:1/PostScore.php", "127.0.0.1:1", 0},
      {client_, server_.Url("/missing"), "HTTP 404", 404},
      {small, server_.Url("/big"), "larger than 1000 bytes", 200},
      {client_, "gopher://127.0.0.1/", "gopher", 0},
      {client_, "not an address", "not an address", 0},
  };
  for (const auto& c : cases) {
    // Capturing starts before Get so that an address refused straight away is logged here too. The
    // texture() call below must not add a second line.
    LogCapture log;
    const auto r = c.client.Get(c.url);
    Await(c.client, r);
    EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
    EXPECT_EQ(r->status(), c.status) << c.url;
    EXPECT_EQ(r->text(), "") << c.url;
    EXPECT_EQ(r->texture(), nullptr) << c.url;
    EXPECT_EQ(log.lines.size(), 1u) << c.url;
  }
}

TEST_F(HttpClientTest, SlowAnswerArrivesWhilePollKeepsReturning) {
  const auto r = client_.Get(server_.Url("/slow"));
  const int polls = PollUntil(client_, [&] { return r->isDone(); });
  EXPECT_EQ(r->text(), "late");
  // 1.5 s at one poll per millisecond: a Poll that waited for the answer would make this ~1.
  EXPECT_GT(polls, 100);
}

// Opens the gates in the order b, c, a, so a client that finished requests in starting order would
// fail. All three count as in flight before the first Poll, and the count is down to 1 once b and
// c are done.
TEST_F(HttpClientTest, RequestsInFlightFinishInAnyOrder) {
  const auto a = client_.Get(server_.Url("/held/a"));
  const auto b = client_.Get(server_.Url("/held/b"));
  const auto c = client_.Get(server_.Url("/held/c"));
  EXPECT_EQ(client_.inFlight(), 3u);
  const auto release = [&](const char* name, const std::shared_ptr<HttpRequest>& r) {
    server_.gates().Open(name);
    Await(client_, r);
    EXPECT_EQ(r->text(), std::string("held ") + name);
  };
  release("b", b);
  EXPECT_FALSE(a->isDone());
  EXPECT_FALSE(c->isDone());
  release("c", c);
  EXPECT_FALSE(a->isDone());
  EXPECT_EQ(client_.inFlight(), 1u);
  release("a", a);
  EXPECT_EQ(client_.inFlight(), 0u);
}

TEST_F(HttpClientTest, OverallTimeoutEndsATransferTheServerHolds) {
  // The limit of 0.3 s is far below the ten seconds of both the gate and PollUntil, so only the
  // client's own timeout can end the request in time.
  HttpClient impatient({.timeoutSeconds = 0.3});
  const auto r = impatient.Get(server_.Url("/held/never"));
  Await(impatient, r);
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
  EXPECT_EQ(r->text(), "");
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsInFlight) {
  // Declared outside the block so that the request can still be read after its client is gone.
  std::shared_ptr<HttpRequest> r;
  {
    HttpClient client;
    r = client.Get(server_.Url("/held/forever"));
    client.Poll();
  }
  EXPECT_TRUE(r->isDone());
  EXPECT_NE(r->error().find("cancelled"), std::string::npos) << r->error();
  EXPECT_EQ(r->text(), "");
}

using FileUrlTest = test::TempDirTest;

TEST_F(FileUrlTest, ReadsAPlainPathWithSpacesAndHashes) {
  const std::filesystem::path folder = dir_ / "My Pictures #1";
  std::filesystem::create_directories(folder);
  const Texture picture = MarkedTexture(16, 9);
  ASSERT_TRUE(WritePng(picture, folder / "IMG 0001.png"));
  HttpClient client;
  const auto r = client.Get("file://" + (folder / "IMG 0001.png").string());
  Await(client, r);
  EXPECT_EQ(r->error(), "");
  ASSERT_NE(r->texture(), nullptr);
  EXPECT_EQ(r->texture()->rgba(), picture.rgba());

  const auto missing = client.Get("file://" + (folder / "gone.png").string());
  Await(client, missing);
  EXPECT_FALSE(missing->error().empty());
  EXPECT_EQ(missing->text(), "");
}

}  // namespace
}  // namespace pp
