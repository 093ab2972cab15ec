#include "platform/services/desktop_social_service.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/services/sha256.h"

namespace pp {
namespace {

constexpr int kMaxPictureSide = 1024;

struct GraphPath {
  std::string base;                          // without the leading slash and the query
  std::map<std::string, std::string> query;  // first value of each name
};

GraphPath ParseGraphPath(const std::string& path) {
  GraphPath parsed;
  std::string_view text = path;
  while (text.starts_with('/')) text.remove_prefix(1);
  size_t mark = text.find('?');
  parsed.base = std::string(text.substr(0, mark));
  if (mark == std::string_view::npos) return parsed;
  std::string_view query = text.substr(mark + 1);
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    size_t eq = pair.find('=');
    parsed.query.emplace(std::string(pair.substr(0, eq)),
                         eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1)));
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
  }
  return parsed;
}

int PictureSide(const GraphPath& path, const char* name) {
  auto it = path.query.find(name);
  int side = 128;
  if (it != path.query.end()) {
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), side);
  }
  return std::clamp(side, 1, kMaxPictureSide);
}

// A shaded disc whose colour follows the user id, on a transparent square.
TexturePtr ProfilePicture(const std::string& userId, int width, int height) {
  auto digest = Sha256(std::span(reinterpret_cast<const uint8_t*>(userId.data()), userId.size()));
  auto picture = std::make_shared<Texture>(width, height);
  picture->name = "profile_" + userId;
  float cx = width / 2.0f, cy = height / 2.0f, radius = std::min(cx, cy);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
      float distance = std::sqrt(dx * dx + dy * dy);
      if (distance > 1) continue;
      float light = 1.0f - 0.45f * distance;
      auto shade = [&](uint8_t base) {
        return static_cast<uint8_t>(std::lround((96 + base / 2) * light));
      };
      picture->SetPixel(x, y, {shade(digest[0]), shade(digest[1]), shade(digest[2]), 255});
    }
  }
  return picture;
}

ServiceJson FormRecord(const GraphForm& form) {
  ServiceJson fields = ServiceJson::object();
  for (const auto& [name, value] : form.fields) fields[name] = value;
  ServiceJson files = ServiceJson::array();
  for (const FormFile& file : form.files) {
    files.push_back({{"field", file.field},
                     {"fileName", file.fileName},
                     {"contentType", file.contentType},
                     {"size", file.bytes.size()},
                     {"digest", SecretDigest(file.bytes)}});
  }
  return {{"fields", fields}, {"files", files}};
}

ServiceJson ResultRecord(const SocialResult& result) {
  ServiceJson texture = nullptr;
  if (result.texture) texture = {result.texture->width(), result.texture->height()};
  return {{"error", result.error},
          {"data",
           ServiceJson::parse(result.data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))},
          {"texture", texture}};
}

}  // namespace

DesktopSocialService::DesktopSocialService(std::shared_ptr<ServiceLog> log, SocialSettings settings)
    : channel_(std::move(log), "social"), settings_(std::move(settings)) {}

void DesktopSocialService::Configure(const SocialSettings& settings) {
  settings_ = settings;
  channel_.Record("Configure", {{"loggedIn", settings.loggedIn}, {"userName", settings.userName}});
}

void DesktopSocialService::Init(std::function<void()> onInitComplete) {
  channel_.Record("Init");
  channel_.Deliver("InitComplete", {}, [this, onInitComplete] {
    initialized_ = true;
    if (onInitComplete) onInitComplete();
  });
}

bool DesktopSocialService::IsInitialized() {
  channel_.Record("IsInitialized", {{"result", initialized_}});
  return initialized_;
}

void DesktopSocialService::ActivateApp() {
  channel_.Record("ActivateApp");
}

bool DesktopSocialService::IsLoggedIn() {
  channel_.Record("IsLoggedIn", {{"result", settings_.loggedIn}});
  return settings_.loggedIn;
}

void DesktopSocialService::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                    SocialCallback callback) {
  channel_.Record("LogInWithReadPermissions", {{"permissions", permissions}});
  SocialResult result;
  if (settings_.login == LoginOutcome::Fail) {
    result.error = "Login failed";
  } else if (settings_.login == LoginOutcome::Cancel) {
    result.data["cancelled"] = true;
  } else {
    result.data["granted_permissions"] = permissions;
    result.data["user_id"] = settings_.userId;
  }
  bool accepted = settings_.login == LoginOutcome::Accept;
  Reply(
      "LogInWithReadPermissions",
      [this, accepted, callback](const SocialResult& answer) {
        if (accepted) settings_.loggedIn = true;
        if (callback) callback(answer);
      },
      std::move(result));
}

std::string DesktopSocialService::CurrentUserId() {
  std::string id = settings_.loggedIn ? settings_.userId : "";
  channel_.Record("CurrentUserId", {{"result", id}});
  return id;
}

void DesktopSocialService::GraphRequest(const std::string& path, GraphMethod method,
                                        SocialCallback callback,
                                        const std::optional<GraphForm>& form) {
  ServiceJson args = {{"path", path}, {"method", method == GraphMethod::Get ? "GET" : "POST"}};
  if (form) args["form"] = FormRecord(*form);
  channel_.Record("GraphRequest", args);
  Reply("GraphRequest", std::move(callback), Answer(path, method, form));
}

SocialResult DesktopSocialService::Answer(const std::string& path, GraphMethod method,
                                          const std::optional<GraphForm>& form) {
  SocialResult result;
  GraphPath parsed = ParseGraphPath(path);
  if (!settings_.loggedIn) {
    result.error = "Not logged in";
  } else if (parsed.base == "me" && method == GraphMethod::Get) {
    if (parsed.query["fields"] == "first_name") {
      result.data["first_name"] = settings_.userName;
    } else {
      result.data = {{"id", settings_.userId}, {"name", settings_.userName}};
    }
  } else if (parsed.base == "me/picture" && method == GraphMethod::Get) {
    result.texture = ProfilePicture(settings_.userId, PictureSide(parsed, "width"),
                                    PictureSide(parsed, "height"));
  } else if (parsed.base == "me/photos" && method == GraphMethod::Post && form &&
             !form->files.empty()) {
    result.data["id"] = std::to_string(++lastPostId_);
  } else {
    result.error = "Unsupported graph request: " + parsed.base;
  }
  return result;
}

void DesktopSocialService::ShareLink(const std::string& contentUrl, const std::string& title,
                                     const std::string& description, const std::string& photoUrl,
                                     SocialCallback callback) {
  channel_.Record("ShareLink", {{"contentUrl", contentUrl},
                                {"title", title},
                                {"description", description},
                                {"photoUrl", photoUrl}});
  SocialResult result;
  result.data["postId"] = std::to_string(++lastPostId_);
  Reply("ShareLink", std::move(callback), std::move(result));
}

void DesktopSocialService::FeedShare(const FeedShareRequest& request) {
  channel_.Record("FeedShare", {{"toId", request.toId},
                                {"link", request.link},
                                {"linkName", request.linkName},
                                {"linkCaption", request.linkCaption},
                                {"linkDescription", request.linkDescription},
                                {"picture", request.picture},
                                {"mediaSource", request.mediaSource}});
  SocialResult result;
  result.data["postId"] = std::to_string(++lastPostId_);
  Reply("FeedShare", request.callback, std::move(result));
}

void DesktopSocialService::AppRequest(const AppRequestParams& request) {
  ServiceJson max = nullptr;
  if (request.maxRecipients) max = *request.maxRecipients;
  channel_.Record("AppRequest", {{"message", request.message},
                                 {"to", request.to},
                                 {"filters", request.filters},
                                 {"excludeIds", request.excludeIds},
                                 {"maxRecipients", max},
                                 {"data", request.data},
                                 {"title", request.title}});
  SocialResult result;
  result.data["request"] = std::to_string(++lastPostId_);
  Reply("AppRequest", request.callback, std::move(result));
}

void DesktopSocialService::LogAppEvent(const std::string& name) {
  channel_.Record("LogAppEvent", {{"name", name}});
}

void DesktopSocialService::Reply(const std::string& operation, SocialCallback callback,
                                 SocialResult result) {
  ServiceJson record = ResultRecord(result);
  channel_.Deliver(operation + "Callback", std::move(record),
                   [callback = std::move(callback), result = std::move(result)] {
                     if (callback) callback(result);
                   });
}

}  // namespace pp
