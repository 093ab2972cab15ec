#pragma once

#include <string>

namespace pp {

// Who runs a server, and where the game is downloaded; from the settings.
struct SiteSettings {
  std::string operatorName;
  std::string operatorContact;  // an e-mail address or an http(s) address
  std::string storeLink;        // http(s) address of the game's download; empty: none
};

// The privacy page (what this server stores, for how long, who runs it and how to have an
// entry deleted) and the game's store page, made once from the settings. Settings are
// HTML-escaped; a contact or link that is no e-mail or http(s) address is shown as text only.
class SitePages {
 public:
  explicit SitePages(const SiteSettings& settings);

  const std::string& privacy() const { return privacy_; }
  const std::string& store() const { return store_; }

 private:
  std::string privacy_;
  std::string store_;
};

}  // namespace pp
