#pragma once
// The social network on desktop: a configurable user, answers for the graph paths the game asks
// ("me?fields=first_name", "me/picture?...", "me/photos" uploads) and a record of every call;
// uploaded bytes are recorded only as their size and digest.
#include <memory>

#include "platform/services/service_channel.h"
#include "platform/services/social_service.h"

namespace pp {

enum class LoginOutcome { Accept, Cancel, Fail };

struct SocialSettings {
  bool loggedIn = false;  // at start-up
  LoginOutcome login = LoginOutcome::Accept;
  std::string userName = "Player";
  std::string userId = "100000000000001";
};

class DesktopSocialService : public ISocialService {
 public:
  DesktopSocialService(std::shared_ptr<ServiceLog> log, SocialSettings settings);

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

  void Configure(const SocialSettings& settings);

 private:
  SocialResult Answer(const std::string& path, GraphMethod method,
                      const std::optional<GraphForm>& form);
  // Queues `callback(result)` (a missing callback still records the answer).
  void Reply(const std::string& operation, SocialCallback callback, SocialResult result);

  ServiceChannel channel_;
  SocialSettings settings_;
  bool initialized_ = false;
  int lastPostId_ = 0;
};

}  // namespace pp
