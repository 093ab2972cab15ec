#pragma once
// The social network's client SDK as the game uses it: initialisation, app activation, login with
// read permissions, graph requests, sharing, app requests and app events. Every callback arrives
// on the main thread from Poll().
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/texture.h"

namespace pp {

// `error` is empty on success; `data` is the answer's dictionary; `texture` is set for pictures.
struct SocialResult {
  std::string error;
  nlohmann::json data = nlohmann::json::object();
  TexturePtr texture;
};
using SocialCallback = std::function<void(const SocialResult&)>;

enum class GraphMethod { Get, Post };

struct FormFile {
  std::string field, fileName, contentType;
  std::vector<uint8_t> bytes;
};

// A multipart form: text fields and files.
struct GraphForm {
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<FormFile> files;
};

struct FeedShareRequest {
  std::string toId{}, link{}, linkName{}, linkCaption{}, linkDescription{}, picture{},
      mediaSource{};
  SocialCallback callback{};  // may be empty
};

struct AppRequestParams {
  std::string message{};
  std::vector<std::string> to{}, filters{}, excludeIds{};
  std::optional<int> maxRecipients{};
  std::string data{}, title{};
  SocialCallback callback{};  // may be empty
};

class ISocialService {
 public:
  virtual ~ISocialService() = default;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual bool IsInitialized() = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        SocialCallback callback) = 0;
  // Empty while logged out.
  virtual std::string CurrentUserId() = 0;
  virtual void GraphRequest(const std::string& path, GraphMethod method, SocialCallback callback,
                            const std::optional<GraphForm>& form) = 0;
  void GraphRequest(const std::string& path, GraphMethod method, SocialCallback callback) {
    GraphRequest(path, method, std::move(callback), std::nullopt);
  }
  virtual void ShareLink(const std::string& contentUrl, const std::string& title,
                         const std::string& description, const std::string& photoUrl,
                         SocialCallback callback) = 0;
  virtual void FeedShare(const FeedShareRequest& request) = 0;
  virtual void AppRequest(const AppRequestParams& request) = 0;
  virtual void LogAppEvent(const std::string& name) = 0;
  virtual void Poll() = 0;
};

}  // namespace pp
