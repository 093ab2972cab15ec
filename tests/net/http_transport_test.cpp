// How HttpClient gets its transport: opened on another thread from the Poll after the first
// request, which waits queued for it without holding up its caller; when none can be had, one log
// line and every request ends with the reason; and the network module found beside the program, or
// a missing module named.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "image/test_images.h"
#include "platform/device/loadable_module.h"
#include "platform/net/http_client.h"

namespace pp {
namespace {

using namespace std::chrono_literals;
using test::LogCapture;

// Answers every transfer with its address on the next Poll.
class EchoTransport final : public IHttpTransport {
 public:
  ~EchoTransport() override {
    // Each transfer still waiting gets its answer here, with status 0 and an error, so no request
    // is left unfinished when the transport goes.
    for (auto& [t, done] : pending_) done(0, {}, t.url + ": cancelled, client closed");
  }
  void Start(HttpTransfer t, HttpDone done) override {
    pending_.emplace_back(std::move(t), std::move(done));
  }
  // The list is moved out before any callback runs. A callback that starts another transfer then
  // adds to pending_, not to the vector being looped over, and is answered on the next Poll. The
  // clear() is needed because a moved-from vector has no guaranteed content.
  void Poll() override {
    auto now = std::move(pending_);
    pending_.clear();
    // A Get is answered with its address alone, anything else with "+" and the body, so the text
    // shows that the form fields arrived: k = v posted to /b ends in "/b+k=v".
    for (auto& [t, done] : now)
      done(200, t.url + (t.kind == HttpTransfer::Kind::Get ? "" : "+" + t.body), {});
  }
  size_t inFlight() const override { return pending_.size(); }

 private:
  std::vector<std::pair<HttpTransfer, HttpDone>> pending_;
};

// Gives up after 10 s so that a lost answer fails the test instead of hanging it. The ASSERT
// leaves only this helper; the calling test carries on.
void PollUntilDone(HttpClient& client, const std::shared_ptr<HttpRequest>& r) {
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (!r->isDone() && std::chrono::steady_clock::now() < giveUp) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(r->isDone()) << r->url();
}

TEST(HttpTransport, TheFirstRequestOpensItOnAnotherThreadAndWaitsQueuedInOrder) {
  // These locals are captured by reference on the opening thread, so they are declared before the
  // client and outlive it. The plain int is read only before the opening starts and after the
  // requests are done.
  int opened = 0;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<std::thread::id> openedOn;
  HttpClient client({}, [&](const HttpClientSettings&, std::string*) {
    ++opened;
    // A promise takes one value, so a second opening would throw here.
    openedOn.set_value(std::this_thread::get_id());
    released.wait();  // a slow module
    return std::unique_ptr<IHttpTransport>(std::make_unique<EchoTransport>());
  });
  for (int i = 0; i < 3; ++i) client.Poll();
  EXPECT_EQ(opened, 0) << "nothing asked, nothing opened";
  auto post = client.Post("http://example.invalid/b", {{"k", "v"}});
  auto get = client.Get("http://example.invalid/a");
  EXPECT_EQ(opened, 0) << "the frame that asks does not load the module";
  // Poll returns while the module still loads: a client that waited would hang here.
  client.Poll();
  // get() blocks until the factory is running, which then stays held at released.wait(). The next
  // Poll is therefore certain to happen during the opening.
  EXPECT_NE(openedOn.get_future().get(), std::this_thread::get_id());
  client.Poll();
  EXPECT_FALSE(post->isDone());
  EXPECT_EQ(client.inFlight(), 2u) << "queued requests count as in flight";
  // Until this, the factory can't return, so neither request could have been answered.
  release.set_value();
  PollUntilDone(client, post);
  PollUntilDone(client, get);
  EXPECT_EQ(post->text(), "http://example.invalid/b+k=v");
  EXPECT_EQ(get->text(), "http://example.invalid/a");
  EXPECT_EQ(client.inFlight(), 0u);
  EXPECT_EQ(opened, 1);
}

TEST(HttpTransport, WithoutOneEveryRequestEndsWithTheReasonAndOneLineIsLogged) {
  LogCapture log;
  int opened = 0;
  HttpClient client({}, [&opened](const HttpClientSettings&, std::string* why) {
    ++opened;
    *why = "module libpp_net_curl.so not found beside the program";
    return std::unique_ptr<IHttpTransport>();
  });
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 3; ++i) {
    // Each request runs to its end before the next is made, so the second and third arrive after
    // the opening has failed. They must get the remembered reason without another attempt.
    requests.push_back(client.Post("http://example.invalid/post", {}));
    PollUntilDone(client, requests.back());
  }
  for (const auto& r : requests) {
    EXPECT_NE(r->error().find("not found beside the program"), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "");
  }
  EXPECT_EQ(opened, 1);
  int lines = 0;
  for (const std::string& line : log.lines)
    if (line.find("playing offline") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST(HttpTransport, DestroyingTheClientWhileItOpensWaitsAndCancelsWhatIsQueued) {
  // Declared outside the block so that the request can be inspected after the client is destroyed.
  std::shared_ptr<HttpRequest> r;
  {
    HttpClient client({}, [](const HttpClientSettings&, std::string*) {
      // Keeps the opening busy while the client is destroyed at the end of the block.
      std::this_thread::sleep_for(20ms);
      return std::unique_ptr<IHttpTransport>(std::make_unique<EchoTransport>());
    });
    r = client.Get("http://example.invalid/queued");
    client.Poll();  // starts opening it
  }
  // Nothing polls after the block, so the request must have been ended by the destruction itself.
  ASSERT_TRUE(r->isDone());
  EXPECT_NE(r->error().find("cancelled"), std::string::npos) << r->error();
  EXPECT_EQ(r->text(), "");
}

TEST(LoadableModule, TheNetworkModuleIsFoundBesideTheProgramAndAMissingOneIsNamed) {
  std::string why;
  EXPECT_NE(LoadModuleSymbol(kHttpTransportModule, kHttpTransportEntry, &why), nullptr) << why;
  // First a real module with a missing entry, then a missing module with a real entry name. `why`
  // is reused, but each check looks for its own name, so text left by the earlier failure can't
  // satisfy it.
  EXPECT_EQ(LoadModuleSymbol(kHttpTransportModule, "no_such_entry", &why), nullptr);
  EXPECT_NE(why.find("no_such_entry"), std::string::npos) << why;
  EXPECT_EQ(LoadModuleSymbol("libpp_no_such_module.so", kHttpTransportEntry, &why), nullptr);
  EXPECT_NE(why.find("libpp_no_such_module.so not found"), std::string::npos) << why;
}

}  // namespace
}  // namespace pp
