/*
 * Records attribution calls and supplies the device id they report. LoadOrCreateAttributionId
 * reads the id from the data folder or makes and writes a new one; the service receives an id in
 * its constructor and returns that same string from then on. Developer keys pass through
 * SecretDigest before they reach a record, while user ids, app ids and event values are recorded
 * as given.
 */
#include "platform/services/desktop_attribution_service.h"

#include <chrono>
#include <fstream>
#include <random>

#include "platform/log/log.h"
#include "platform/services/sha256.h"
#include "platform/services/social_profile_store.h"

namespace pp {
namespace {

std::string NewAttributionId() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // The remainder keeps at most 13 digits and zeros fill up a shorter time, so the hyphen lands at
  // index 13, where IsValidAttributionId expects it: 13 + 1 + 19 = 33 characters.
  std::string time = std::to_string(ms % 10000000000000LL);
  std::string id(13 - std::min<size_t>(13, time.size()), '0');
  id += time;
  id += '-';
  std::random_device entropy;
  std::uniform_int_distribution<int> digit(0, 9);
  // The first random digit is never 0: a draw of 0 gives '1', 8 gives '9' and 9 wraps round to
  // '1'.
  id += static_cast<char>('1' + digit(entropy) % 9);
  for (int i = 1; i < 19; ++i) id += static_cast<char>('0' + digit(entropy));
  return id;
}

}  // namespace

bool IsValidAttributionId(std::string_view id) {
  if (id.size() != 33 || id[13] != '-') return false;
  for (size_t i = 0; i < id.size(); ++i)
    if (i != 13 && (id[i] < '0' || id[i] > '9')) return false;
  return true;
}

std::string LoadOrCreateAttributionId(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / "attribution_id";
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::string kept;
    std::getline(in, kept);
    // A file that cannot be read leaves the line empty, which fails this check and is handled like
    // a damaged one.
    if (IsValidAttributionId(kept)) return kept;
    Log("Attribution: " + file.string() + " is damaged; making a new device id");
  }
  std::string id = NewAttributionId();
  const std::string line = id + "\n";
  std::string error;
  if (!WriteFileAtomically(
          file, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()), &error))
    Log("Attribution: " + error + "; the new device id lasts for this run only");
  return id;
}

std::string DesktopAttributionService::ServiceDeviceId() {
  channel_.Record("ServiceDeviceId", {{"result", serviceDeviceId_}});
  return serviceDeviceId_;
}

void DesktopAttributionService::SetCustomerUserId(const std::string& id) {
  channel_.Record("SetCustomerUserId", {{"id", id}});
}

void DesktopAttributionService::SetDeveloperKey(const std::string& key) {
  channel_.Record("SetDeveloperKey", {{"key", SecretDigest(key)}});
}

void DesktopAttributionService::SetAppId(const std::string& appId) {
  channel_.Record("SetAppId", {{"appId", appId}});
}

void DesktopAttributionService::Init(const std::string& developerKey,
                                     const std::string& callbackObjectName) {
  channel_.Record("Init", {{"developerKey", SecretDigest(developerKey)},
                           {"callbackObject", callbackObjectName}});
}

void DesktopAttributionService::SendEvent(const std::string& name,
                                          const std::map<std::string, std::string>& values) {
  channel_.Record("SendEvent", {{"name", name}, {"values", values}});
}

}  // namespace pp
