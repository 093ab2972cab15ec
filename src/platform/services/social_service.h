#pragma once
// The social network's client SDK as the game uses it: initialisation, app activation, login with
// read permissions, graph requests, sharing, app requests and app events. Every callback arrives
// on the main thread from Poll(). An SDK without screens of its own shows its dialogs through
// the ISocialDialogs the app attaches.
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
  std::string error{};
  nlohmann::json data = nlohmann::json::object();
  TexturePtr texture{};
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

// What a social dialog shows before anything is shared: a title, what would be shared, and the
// label of the button that goes ahead.
struct SocialConfirmation {
  std::string title, body, action;
};

// Dialogs hosted in the app's own UI for an SDK that has none. Each `done` is called once, on the
// main thread, when the player answers.
class ISocialDialogs {
 public:
  virtual ~ISocialDialogs() = default;
  // The player's first name, or nothing when the player cancels.
  virtual void AskFirstName(std::function<void(std::optional<std::string>)> done) = 0;
  // Whether the player goes ahead.
  virtual void Confirm(const SocialConfirmation& what, std::function<void(bool)> done) = 0;
  // A short notice that needs no answer.
  virtual void Notify(const std::string& text) = 0;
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
  // `dialogs` (nullptr detaches) must stay alive while attached.
  virtual void SetDialogs(ISocialDialogs* dialogs) = 0;
};

}  // namespace pp
