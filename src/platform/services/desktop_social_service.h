#pragma once
// The social network on desktop, where none is reachable: a local user who is honest with the
// player. Login asks for a first name through the attached dialogs and remembers it with a
// generated picture under "<data-dir>/social", after which the network reports logged in, also
// on later runs. Graph requests answer from that profile ("me?fields=first_name",
// "me/picture?..."); a "me/photos" upload is kept as a PNG under "<data-dir>/screenshots".
// Shares and app requests show what would be shared and wait for the player's answer. Without
// dialogs (headless) the settings decide. Every call is recorded; uploaded bytes only as their
// size and digest.
#include <filesystem>
#include <memory>

#include "platform/services/service_channel.h"
#include "platform/services/social_profile_store.h"
#include "platform/services/social_service.h"

namespace pp {

enum class LoginOutcome { Accept, Cancel, Fail };

struct SocialSettings {
  bool loggedIn = false;  // at start-up, as `userName`, when no profile is remembered
  LoginOutcome login = LoginOutcome::Accept;
  std::string userName = "Player";  // the user of a login without dialogs
  std::string userId = "100000000000001";
};

class DesktopSocialService : public ISocialService {
 public:
  // An empty `dataDir` remembers nothing and keeps no photos.
  DesktopSocialService(std::shared_ptr<ServiceLog> log, SocialSettings settings,
                       const std::filesystem::path& dataDir = {});

  void Init(std::function<void()> onInitComplete) override;
  bool IsInitialized() override;
  void ActivateApp() override;
  bool IsLoggedIn() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                SocialCallback callback) override;
  std::string CurrentUserId() override;
  using ISocialService::GraphRequest;
  void GraphRequest(const std::string& path, GraphMethod method, SocialCallback callback,
                    const std::optional<GraphForm>& form) override;
  void ShareLink(const std::string& contentUrl, const std::string& title,
                 const std::string& description, const std::string& photoUrl,
                 SocialCallback callback) override;
  void FeedShare(const FeedShareRequest& request) override;
  void AppRequest(const AppRequestParams& request) override;
  void LogAppEvent(const std::string& name) override;
  void Poll() override { channel_.Poll(); }
  void SetDialogs(ISocialDialogs* dialogs) override { dialogs_ = dialogs; }

  // Replaces the settings; the logged-in state follows `settings.loggedIn` from now on. Nothing
  // remembered is changed.
  void Configure(const SocialSettings& settings);

 private:
  SocialResult Answer(const std::string& path, GraphMethod method,
                      const std::optional<GraphForm>& form);
  SocialResult KeepPhoto(const GraphForm& form);
  // Queues `callback(result)` (a missing callback still records the answer).
  void Reply(const std::string& operation, SocialCallback callback, SocialResult result);
  // Asks the player through the dialogs, or goes ahead at once without them; replies with a
  // post id, or a cancelled result.
  void ConfirmThenReply(const std::string& operation, const SocialConfirmation& what,
                        SocialCallback callback);
  void LogIn(const std::string& firstName);

  ServiceChannel channel_;
  SocialSettings settings_;
  SocialProfileStore store_;
  std::filesystem::path photoDir_;
  std::optional<SocialProfile> user_;  // set while logged in
  ISocialDialogs* dialogs_ = nullptr;
  bool initialized_ = false;
  int lastPostId_ = 0;
  int lastPhoto_ = 0;  // number in the name of the last photo kept
};

}  // namespace pp
