// The privacy and store pages from the operator's settings, and robots.txt.
#include "server/site_pages.h"

#include <gtest/gtest.h>

#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// Searches the finished HTML for what each set of operator settings must and must not put there;
// find gives npos for a missing text, so EXPECT_NE means present and EXPECT_EQ absent. The first
// test builds the pages in memory from a name, a contact and a download link. The second passes
// the same three as command-line options to a running server and fetches the results over HTTP.
TEST(SitePages, NameTheOperatorAndTheDownloadFromTheSettings) {
  const SitePages configured(
      {"Fruit Stand Ltd <b>", "scores@example.org", "https://example.org/get?a=1&b=2"});
  for (const char* text :
       {"run by <strong>Fruit Stand Ltd &lt;b&gt;</strong>",
        "<a href=\"mailto:scores@example.org\">scores@example.org</a>", "kept until it is deleted",
        "access log", "To have your entry deleted", "Facebook"}) {
    EXPECT_NE(configured.privacy().find(text), std::string::npos) << text;
  }
  // The '&' of the address must be written as &amp; inside the attribute; a browser turns it back,
  // so the link still leads to a=1&b=2.
  EXPECT_NE(configured.store().find("href=\"https://example.org/get?a=1&amp;b=2\">Download</a>"),
            std::string::npos)
      << configured.store();

  // A web contact is a link; anything else is text, and a link that is no web address is shown
  // as no button at all.
  const SitePages web({"", "https://example.org/contact", "javascript:alert(1)"});
  EXPECT_NE(web.privacy().find("<a href=\"https://example.org/contact\">"), std::string::npos);
  EXPECT_EQ(web.store().find("Download"), std::string::npos);
  EXPECT_EQ(web.store().find("javascript"), std::string::npos);
  // The leading quote and bracket would end an attribute and its tag if copied as they are, so the
  // contact must come out escaped, and not as a mail link.
  const SitePages text({"Op", "\"><script>x</script>", ""});
  EXPECT_EQ(text.privacy().find("<script>"), std::string::npos);
  EXPECT_EQ(text.privacy().find("mailto:"), std::string::npos);

  const SitePages none({});
  EXPECT_NE(none.privacy().find("has not published a name or a contact"), std::string::npos);
  // A "{{" left in a page would be a placeholder that nothing filled, which empty settings must
  // not cause either.
  EXPECT_EQ(none.privacy().find("{{"), std::string::npos);
  EXPECT_EQ(none.store().find("{{"), std::string::npos);
  EXPECT_EQ(none.store().find("Download"), std::string::npos);
}

TEST(SitePages, TheServerServesThemFromItsOptionsWithRobotsTxt) {
  TempDir dir;
  // The folder is declared before the server, so it is destroyed after it and outlives the process
  // that uses it.
  ServerProcess server(
      dir / "data", {"--access-log", "off", "--operator-name", "Fruit Stand", "--operator-contact",
                     "ops@example.org", "--store-link", "https://example.org/pulp-parade.deb"});
  EXPECT_NE(server.Get("/privacy.html")->body.find("Fruit Stand"), std::string::npos);
  EXPECT_NE(server.Get("/store/pulp-parade")->body.find("https://example.org/pulp-parade.deb"),
            std::string::npos);
  const auto robots = server.Get("/robots.txt");
  ASSERT_TRUE(robots);
  EXPECT_EQ(robots->status, 200);
  EXPECT_EQ(robots->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  // Both lines are matched as one text because a Disallow rule counts only for the User-agent
  // group it stands in.
  EXPECT_NE(robots->body.find("User-agent: *\nDisallow: /Harrowmoor/\n"), std::string::npos);
}

}  // namespace
}  // namespace pp::test
