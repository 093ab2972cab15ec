#include "server/site_pages.h"

#include "server/html_template.h"
#include "server/leaderboard_page.h"
#include "server/web_assets.h"

namespace pp {
namespace {

bool IsWebAddress(const std::string& text) {
  return text.starts_with("https://") || text.starts_with("http://");
}

bool IsMailAddress(const std::string& text) {
  const auto at = text.find('@');
  return at != std::string::npos && at > 0 && at + 1 < text.size() &&
         text.find_first_of(" \t\r\n<>\"':/") == std::string::npos;
}

std::string Link(const std::string& href, const std::string& text) {
  return "<a href=\"" + LeaderboardPage::EscapeHtml(href) + "\">" +
         LeaderboardPage::EscapeHtml(text) + "</a>";
}

std::string Contact(const std::string& contact) {
  if (IsMailAddress(contact)) return Link("mailto:" + contact, contact);
  if (IsWebAddress(contact)) return Link(contact, contact);
  return LeaderboardPage::EscapeHtml(contact);
}

std::string Operator(const SiteSettings& settings) {
  if (settings.operatorName.empty() && settings.operatorContact.empty()) {
    return "<p>The operator of this server has not published a name or a contact.</p>";
  }
  std::string html = "<p>This server is run by ";
  html += settings.operatorName.empty()
              ? "its operator"
              : "<strong>" + LeaderboardPage::EscapeHtml(settings.operatorName) + "</strong>";
  if (!settings.operatorContact.empty())
    html += ", reachable at " + Contact(settings.operatorContact);
  return html + ".</p>";
}

std::string Deletion(const SiteSettings& settings) {
  const std::string whom = settings.operatorContact.empty()
                               ? std::string("the operator")
                               : "the operator at " + Contact(settings.operatorContact);
  return "<p>To have your entry deleted, or to get a copy of everything stored about it, write "
         "to " +
         whom +
         " with your player name and level. The operator deletes the entry and any avatar "
         "picture of it at once; the leaderboard's ranks close up behind it.</p>";
}

std::string Download(const SiteSettings& settings) {
  if (!IsWebAddress(settings.storeLink)) return {};
  return "<a class=\"button\" href=\"" + LeaderboardPage::EscapeHtml(settings.storeLink) +
         "\">Download</a>\n";
}

}  // namespace

SitePages::SitePages(const SiteSettings& settings)
    : privacy_(FillTemplate(kPrivacyHtml,
                            {{"operator", Operator(settings)}, {"deletion", Deletion(settings)}})),
      store_(FillTemplate(kStoreHtml, {{"download", Download(settings)}})) {}

}  // namespace pp
