/*
 * Builds one JSON object of settings out of several layers. Each file is read, checked against a
 * table of known settings and merged over the result so far, with the overrides going through the
 * same check last. Bad entries are removed before the merge, so they cannot hide a good value from
 * an earlier layer.
 */
#include "app/settings_files.h"

#include <nlohmann/json.hpp>

#include "platform/core/field_traits.h"
#include "platform/core/json_file.h"
#include "platform/device/device.h"
#include "platform/log/log.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

enum class Kind { Group, Text, Address, Flag, Seconds };

struct KnownSetting {
  const char* path;  // a JSON pointer; a group comes before its members
  Kind kind;
};

// Settings not listed here are merged without any check, so a new setting needs a row to have its
// kind enforced.
constexpr KnownSetting kKnown[] = {
    {"/scoreServer", Kind::Address},
    {"/privacyPolicyUrl", Kind::Address},
    {"/linkStoreNow", Kind::Address},
    {"/linkIconGame", Kind::Address},
    {"/socialGraphUrl", Kind::Address},
    {"/attributionDevKey", Kind::Text},
    {"/attributionCallbackObject", Kind::Text},
    {"/galleryImage", Kind::Text},
    {"/configFile", Kind::Text},
    {"/ads", Kind::Group},
    {"/ads/videoReady", Kind::Flag},
    {"/ads/loadFails", Kind::Flag},
    {"/ads/payReward", Kind::Flag},
    {"/ads/videoSeconds", Kind::Seconds},
    {"/social", Kind::Group},
    {"/social/loggedIn", Kind::Flag},
    {"/social/userName", Kind::Text},
};

constexpr double kMaxSettingSeconds = 3600;

// What is wrong with `value` for a setting of `kind`; empty when nothing is.
std::string Problem(Kind kind, const nlohmann::json& value) {
  const std::string got = ", got " + ShownJson(value);
  switch (kind) {
    case Kind::Group:
      return value.is_object() ? "" : "expected an object" + got;
    case Kind::Text:
      return value.is_string() ? "" : "expected a text" + got;
    case Kind::Address:
      return value.is_string() && Device::IsOpenableUrl(value.get<std::string>())
                 ? ""
                 : "expected an http:// or https:// address" + got;
    case Kind::Flag:
      return value.is_boolean() ? "" : "expected true or false" + got;
    case Kind::Seconds:
      // Whole and fractional numbers both pass, and both ends of the range are allowed.
      return value.is_number() && value.get<double>() >= 0 &&
                     value.get<double>() <= kMaxSettingSeconds
                 ? ""
                 : "expected seconds from 0 to 3600" + got;
  }
  return "";
}

}  // namespace

void DropBadSettings(nlohmann::json& settings, const std::string& source) {
  // Table order matters: if "/ads" is not an object it is erased first, and its members are then
  // simply not found.
  for (const KnownSetting& known : kKnown) {
    const nlohmann::json::json_pointer path(known.path);
    if (!settings.contains(path)) continue;
    const std::string why = Problem(known.kind, settings.at(path));
    if (why.empty()) continue;
    Log("settings: " + source + ": " + known.path + ": " + why + "; the default is used");
    // Erases only the last step of the path: for "/ads/videoSeconds" the parent is "/ads" and the
    // key "videoSeconds", so the rest of the group stays.
    settings.at(path.parent_pointer()).erase(path.back());
  }
}

nlohmann::json LoadSettingsFiles(const std::vector<SettingsFile>& files, nlohmann::json overrides) {
  nlohmann::json merged = nlohmann::json::object();
  for (const SettingsFile& file : files) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    if (!fs::exists(file.path, ec)) {
      if (file.expected) Log("settings: no file " + file.path.string());
      continue;
    }
    nlohmann::json layer;
    try {
      layer = ReadJsonFile(file.path);
    } catch (const FieldError& e) {
      Log(std::string("settings: ") + e.what() + "; the file is ignored");
      continue;
    }
    // A merge patch that is not an object would replace everything merged so far.
    if (!layer.is_object()) {
      Log("settings: " + file.path.string() + " holds no JSON object; the file is ignored");
      continue;
    }
    DropBadSettings(layer, file.path.string());
    // Objects merge member by member, so a layer that sets only "/ads/loadFails" keeps an earlier
    // "/ads/videoReady". A null in a patch deletes the key beneath it, but for a listed setting
    // the check has already dropped the null.
    merged.merge_patch(layer);
  }
  if (overrides.is_object()) {
    DropBadSettings(overrides, "the command line");
    merged.merge_patch(overrides);
  }
  return merged;
}

}  // namespace pp
