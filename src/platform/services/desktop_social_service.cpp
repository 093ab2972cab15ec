/*
 * Answers social network calls from local state. A request that takes a SocialCallback is
 * recorded, its result is settled from user_, the settings, the profile store or the player's
 * dialog, and Reply queues the callback for a later Poll. user_ is the login state that Answer
 * depends on, and a login sets it at once, before its callback runs. Shares and app requests pass
 * through ConfirmThenReply, photo uploads through Answer to KeepPhoto, and both draw their ids
 * from lastPostId_.
 */
#include "platform/services/desktop_social_service.h"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <map>
#include <sstream>

#include "platform/log/log.h"
#include "platform/services/sha256.h"

namespace pp {
namespace {

// Upper limit for each side of a generated profile picture, whatever size the request asks for.
constexpr int kMaxPictureSide = 1024;

struct GraphPath {
  std::string base;                          // without the leading slash and the query
  std::map<std::string, std::string> query;  // first value of each name
};

// Splits on the first '?', then on '&' and the first '=' of each pair.
// "/me/picture?width=64&height=32" gives base "me/picture" and the pairs width=64 and height=32. A
// name without '=' gets an empty value, and nothing is percent-decoded.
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
    // emplace leaves an existing name alone, so "width=64&width=32" keeps 64.
    parsed.query.emplace(std::string(pair.substr(0, eq)),
                         eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1)));
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
  }
  return parsed;
}

// Reads one side length from the query. from_chars leaves `side` untouched when the text is not a
// number or overflows, so the default of 128 also covers those cases. The clamp then turns 0 into
// 1 and 5000 into 1024.
int PictureSide(const GraphPath& path, const char* name) {
  auto it = path.query.find(name);
  int side = 128;
  if (it != path.query.end()) {
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), side);
  }
  return std::clamp(side, 1, kMaxPictureSide);
}

// Builds the loggable form: fields are written as they are, while a file's bytes are reduced to a
// size and a digest.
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
  // The dump and parse round trip replaces invalid UTF-8 in the record's copy of the data, where a
  // strict dump would throw. The result handed to the callback is not changed.
  return {{"error", result.error},
          {"data", ServiceJson::parse(
                       result.data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))},
          {"texture", texture}};
}

// One line a non-empty part.
std::string Lines(std::initializer_list<std::string_view> parts) {
  // The separator goes in before a part, and only once there is text, so {"A", "", "B"} gives
  // "A\nB" with no blank or trailing line.
  std::string text;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += '\n';
    text += part;
  }
  return text;
}

// The photos folder's next free name: "screenshot-0001.png", "screenshot-0002.png", ...
std::filesystem::path NextPhotoFile(const std::filesystem::path& folder, int* last) {
  // `last` carries the search on between calls. It starts at 0 in a new service, so the first
  // photo steps past files kept by earlier runs: with 0001 and 0002 present it returns 0003 and
  // leaves `last` at 3. An error from exists() counts as a free name and ends the loop, leaving
  // the write to report the problem. The width of 4 is a minimum, so 10000 simply gets five
  // digits.
  std::error_code ec;
  for (;;) {
    std::ostringstream name;
    name << "screenshot-" << std::setw(4) << std::setfill('0') << ++*last << ".png";
    std::filesystem::path file = folder / name.str();
    if (!std::filesystem::exists(file, ec)) return file;
  }
}

}  // namespace

DesktopSocialService::DesktopSocialService(std::shared_ptr<ServiceLog> log, SocialSettings settings,
                                           const std::filesystem::path& dataDir)
    : channel_(std::move(log), "social"),
      settings_(std::move(settings)),
      store_(dataDir.empty() ? dataDir : dataDir / "social"),
      photoDir_(dataDir.empty() ? dataDir : dataDir / "screenshots") {
  // A remembered profile wins over the settings; `loggedIn` matters here only when the store gives
  // none.
  user_ = store_.Load();
  if (!user_ && settings_.loggedIn) user_ = SocialProfile{settings_.userId, settings_.userName};
}

// Sets user_ directly instead of calling LogIn, which would save the configured name over the
// remembered profile.
void DesktopSocialService::Configure(const SocialSettings& settings) {
  settings_ = settings;
  user_.reset();
  if (settings.loggedIn) user_ = SocialProfile{settings.userId, settings.userName};
  channel_.Record("Configure", {{"loggedIn", settings.loggedIn}, {"userName", settings.userName}});
}

void DesktopSocialService::Init(std::function<void()> onInitComplete) {
  channel_.Record("Init");
  // The flag changes inside the delivery, so IsInitialized stays false until Poll runs it. It is
  // set before onInitComplete so that the handler already sees the service as initialized.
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
  channel_.Record("IsLoggedIn", {{"result", user_.has_value()}});
  return user_.has_value();
}

// Changes the login state and saves the profile in one step. The id comes from the settings, so
// only the name depends on who logs in.
void DesktopSocialService::LogIn(const std::string& firstName) {
  user_ = SocialProfile{settings_.userId, firstName};
  store_.Save(*user_);
}

// The order of the branches decides the outcome. A configured Fail or Cancel applies first, even
// to a user who is already logged in. Next, an existing user is granted at once under the current
// id, and without dialogs the configured name is logged in. The player is asked only when nobody
// is logged in and dialogs are attached.
void DesktopSocialService::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                    SocialCallback callback) {
  channel_.Record("LogInWithReadPermissions", {{"permissions", permissions}});
  SocialResult granted;
  granted.data["granted_permissions"] = permissions;
  SocialResult cancelled;
  cancelled.data["cancelled"] = true;
  if (settings_.login == LoginOutcome::Fail) {
    SocialResult failed;
    failed.error = "Login failed";
    Reply("LogInWithReadPermissions", std::move(callback), std::move(failed));
  } else if (settings_.login == LoginOutcome::Cancel) {
    Reply("LogInWithReadPermissions", std::move(callback), std::move(cancelled));
  } else if (user_ || !dialogs_) {
    if (!user_) LogIn(settings_.userName);
    granted.data["user_id"] = user_->id;
    Reply("LogInWithReadPermissions", std::move(callback), std::move(granted));
  } else {
    dialogs_->AskFirstName(
        [this, granted, cancelled, callback](std::optional<std::string> name) mutable {
          if (!name || name->empty()) {
            Reply("LogInWithReadPermissions", std::move(callback), std::move(cancelled));
            return;
          }
          LogIn(*name);
          granted.data["user_id"] = user_->id;
          Reply("LogInWithReadPermissions", std::move(callback), std::move(granted));
        });
  }
}

std::string DesktopSocialService::CurrentUserId() {
  std::string id = user_ ? user_->id : "";
  channel_.Record("CurrentUserId", {{"result", id}});
  return id;
}

// The answer is worked out during this call and only the callback waits for Poll. A login or
// logout in between does not alter it, and an uploaded photo is already written when this returns.
void DesktopSocialService::GraphRequest(const std::string& path, GraphMethod method,
                                        SocialCallback callback,
                                        const std::optional<GraphForm>& form) {
  ServiceJson args = {{"path", path}, {"method", method == GraphMethod::Get ? "GET" : "POST"}};
  if (form) args["form"] = FormRecord(*form);
  channel_.Record("GraphRequest", args);
  Reply("GraphRequest", std::move(callback), Answer(path, method, form));
}

// Matches the path without its query, and the method, against the few supported requests. The
// login check comes first because the branches below dereference user_. A "me/photos" post without
// a file falls through to the unsupported error.
SocialResult DesktopSocialService::Answer(const std::string& path, GraphMethod method,
                                          const std::optional<GraphForm>& form) {
  SocialResult result;
  GraphPath parsed = ParseGraphPath(path);
  if (!user_) {
    result.error = "Not logged in";
  } else if (parsed.base == "me" && method == GraphMethod::Get) {
    // operator[] adds an empty entry when "fields" is missing, which is harmless in this local
    // copy. Any value other than exactly "first_name" gets the id and name pair.
    if (parsed.query["fields"] == "first_name") {
      result.data["first_name"] = user_->firstName;
    } else {
      result.data = {{"id", user_->id}, {"name", user_->firstName}};
    }
  } else if (parsed.base == "me/picture" && method == GraphMethod::Get) {
    result.texture =
        store_.Picture(*user_, PictureSide(parsed, "width"), PictureSide(parsed, "height"));
  } else if (parsed.base == "me/photos" && method == GraphMethod::Post && form &&
             !form->files.empty()) {
    result = KeepPhoto(*form);
  } else {
    result.error = "Unsupported graph request: " + parsed.base;
  }
  return result;
}

// Keeps the first file of the form, which Answer has checked is there; further files and the
// form's fields are not used. Without a photo folder the upload still succeeds with a post id, but
// no "file" entry.
SocialResult DesktopSocialService::KeepPhoto(const GraphForm& form) {
  SocialResult result;
  const FormFile& photo = form.files.front();
  if (photoDir_.empty()) {
    result.data["id"] = std::to_string(++lastPostId_);
    return result;
  }
  const std::filesystem::path file = NextPhotoFile(photoDir_, &lastPhoto_);
  std::string error;
  // On failure no post id is used up, but lastPhoto_ has already moved on, so the next photo tries
  // a higher number.
  if (!WriteFileAtomically(file, photo.bytes, &error)) {
    Log("Social: the photo is not kept: " + error);
    result.error = "Cannot keep the photo: " + error;
    if (dialogs_) dialogs_->Notify("The screenshot could not be saved.");
    return result;
  }
  result.data["id"] = std::to_string(++lastPostId_);
  result.data["file"] = file.filename().string();
  if (dialogs_)
    dialogs_->Notify("Screenshot saved as screenshots/" + file.filename().string() +
                     ". Nothing is posted online from this desktop build.");
  return result;
}

void DesktopSocialService::ConfirmThenReply(const std::string& operation,
                                            const SocialConfirmation& what,
                                            SocialCallback callback) {
  // Shared by both paths below. The post id is taken when the answer arrives, so ids follow the
  // order of answers, not of requests. Cancelling is reported in the data and leaves `error`
  // unset.
  auto answer = [this, operation, callback = std::move(callback)](bool shared) {
    SocialResult result;
    if (shared) {
      result.data["postId"] = std::to_string(++lastPostId_);
    } else {
      result.data["cancelled"] = true;
    }
    Reply(operation, callback, std::move(result));
  };
  if (dialogs_) {
    dialogs_->Confirm(what, std::move(answer));
  } else {
    answer(true);
  }
}

void DesktopSocialService::ShareLink(const std::string& contentUrl, const std::string& title,
                                     const std::string& description, const std::string& photoUrl,
                                     SocialCallback callback) {
  channel_.Record("ShareLink", {{"contentUrl", contentUrl},
                                {"title", title},
                                {"description", description},
                                {"photoUrl", photoUrl}});
  // The player sees the title, description and link; photoUrl goes into the record alone.
  ConfirmThenReply("ShareLink", {"SHARE LINK", Lines({title, description, contentUrl}), "SHARE"},
                   std::move(callback));
}

void DesktopSocialService::FeedShare(const FeedShareRequest& request) {
  channel_.Record("FeedShare", {{"toId", request.toId},
                                {"link", request.link},
                                {"linkName", request.linkName},
                                {"linkCaption", request.linkCaption},
                                {"linkDescription", request.linkDescription},
                                {"picture", request.picture},
                                {"mediaSource", request.mediaSource}});
  ConfirmThenReply(
      "FeedShare",
      {"SHARE",
       Lines({request.linkName, request.linkCaption, request.linkDescription, request.link}),
       "SHARE"},
      request.callback);
}

void DesktopSocialService::AppRequest(const AppRequestParams& request) {
  // Stays null in the record when the request sets no limit, which keeps "no limit" distinct from
  // 0.
  ServiceJson max = nullptr;
  if (request.maxRecipients) max = *request.maxRecipients;
  channel_.Record("AppRequest", {{"message", request.message},
                                 {"to", request.to},
                                 {"filters", request.filters},
                                 {"excludeIds", request.excludeIds},
                                 {"maxRecipients", max},
                                 {"data", request.data},
                                 {"title", request.title}});
  ConfirmThenReply("AppRequest",
                   {"INVITE FRIENDS", Lines({request.title, request.message}), "SEND"},
                   request.callback);
}

void DesktopSocialService::LogAppEvent(const std::string& name) {
  channel_.Record("LogAppEvent", {{"name", name}});
}

void DesktopSocialService::Reply(const std::string& operation, SocialCallback callback,
                                 SocialResult result) {
  // Must be built before `result` is moved into the callback below.
  ServiceJson record = ResultRecord(result);
  channel_.Deliver(operation + "Callback", std::move(record),
                   [callback = std::move(callback), result = std::move(result)] {
                     if (callback) callback(result);
                   });
}

}  // namespace pp
