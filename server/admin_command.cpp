/*
 * Runs one admin command against the score store and the avatar folder, and returns an exit code:
 * 0 when done, 1 when the player is not found, nothing changes or storage fails, 2 when the
 * command is malformed. RunAdminCommand checks the word count and, except for find, the id, then
 * passes on to Find or Change. Results go to one stream and errors to the other, while changes to
 * players are also logged.
 */
#include "server/admin_command.h"

#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "server/input_rules.h"
#include "server/server_log.h"

namespace pp {

const char* const kAdminUsage =
    "find NAME-OR-ID | rename ID NEW-NAME | delete ID | ban ID | unban ID | export ID";

namespace {

// Players the find command lists at most by name.
constexpr int32_t kFindLimit = 100;

// Whole seconds only, as the division drops the fraction: 1500000 gives 1970-01-01T00:00:01Z.
std::string IsoTime(int64_t micros) {
  const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

void PrintPlayer(std::ostream& out, const PlayerRecord& player) {
  const ScoreEntry& e = player.entry;
  out << e.idDevice << "\tname=\"" << e.name << "\"";
  // A negative score marks a record without a score entry to show, so its score, knife and avatar
  // are left out.
  if (e.score >= 0)
    out << "\tscore=" << e.score << "\tknife=" << e.weapon << "\tavatar=" << e.indexAvatar;
  if (player.bannedMicros) {
    out << "\tbanned since " << IsoTime(*player.bannedMicros);
  } else {
    out << "\trank=" << player.rank;
  }
  out << '\n';
}

// The text is tried both as an id and as a name, since one string can be either. The map is keyed
// by id, so a player found both ways is printed once, and the output is sorted by id.
int Find(const std::string& nameOrId, ScoreStore& store, std::ostream& out, std::ostream& error) {
  std::map<std::string, PlayerRecord> found;
  if (IsValidDeviceId(nameOrId)) {
    if (auto player = store.Player(nameOrId)) found.emplace(nameOrId, std::move(*player));
  }
  for (const ScoreEntry& entry : store.FindByName(SanitizeName(nameOrId), kFindLimit)) {
    // The name search gives bare entries; rank and ban come from this second lookup, which also
    // skips a player who is gone by then.
    if (auto player = store.Player(entry.idDevice)) found.emplace(entry.idDevice, *player);
  }
  if (found.empty()) {
    error << "no player has the id or name \"" << nameOrId << "\"\n";
    return 1;
  }
  for (const auto& [id, player] : found) PrintPlayer(out, player);
  return 0;
}

nlohmann::json Export(const PlayerRecord& player, const AvatarFolder& avatars) {
  const ScoreEntry& e = player.entry;
  nlohmann::json record = {{"idDevice", e.idDevice}};
  if (e.score >= 0) {
    record["name"] = e.name;
    record["score"] = e.score;
    record["weapon"] = e.weapon;
    record["indexAvatar"] = e.indexAvatar;
    record["scoreReachedAt"] = IsoTime(player.reachedMicros);
    // A banned player has no rank, so the field is written as null instead of a number.
    record["rank"] = player.bannedMicros ? nlohmann::json() : nlohmann::json(player.rank);
    // The digest itself stays in the database: it is no personal data, and no answer holds it.
    record["deviceTokenDigestStored"] = player.hasTokenDigest;
  }
  record["banned"] = player.bannedMicros.has_value();
  if (player.bannedMicros) record["bannedAt"] = IsoTime(*player.bannedMicros);
  record["avatarPicture"] =
      avatars.Exists(e.idDevice) ? nlohmann::json(avatars.PathOf(e.idDevice).string()) : nullptr;
  return record;
}

// The commands on one ID.
int Change(const std::string& command, const std::string& id,
           const std::vector<std::string>& arguments, ScoreStore& store,
           const AvatarFolder& avatars, std::ostream& out, std::ostream& error) {
  // The id and the number of arguments are already checked by RunAdminCommand.
  if (command == "export") {
    const auto player = store.Player(id);
    if (!player) {
      error << "no player has the id " << id << "\n";
      return 1;
    }
    out << Export(*player, avatars).dump(2) << '\n';
    return 0;
  }
  if (command == "rename") {
    // The name is stored in its sanitised form, so the log and the reply show that form and not
    // the typed one.
    const std::string name = SanitizeName(arguments.at(2));
    if (!store.Rename(id, name)) {
      error << "no player has the id " << id << "\n";
      return 1;
    }
    Log(LogLevel::kInfo, "admin: renamed %s to \"%s\"", id.c_str(), name.c_str());
    out << "renamed " << id << " to \"" << name << "\"\n";
    return 0;
  }
  if (command == "delete") {
    // Both removals run before either result is tested, so a picture left without an entry is
    // still deleted. It is an error only when neither existed. With both, the reply reads "deleted
    // ID's entry and avatar picture".
    const bool entry = store.Delete(id);
    const bool picture = avatars.Remove(id);
    if (!entry && !picture) {
      error << "no player has the id " << id << "\n";
      return 1;
    }
    Log(LogLevel::kInfo, "admin: deleted %s (%s%s)", id.c_str(), entry ? "entry" : "no entry",
        picture ? ", avatar picture" : "");
    out << "deleted " << id << (entry ? "'s entry" : "") << (entry && picture ? " and" : "")
        << (picture ? " avatar picture" : "") << "\n";
    return 0;
  }
  // Only ban and unban get this far, so whatever isn't "ban" is taken as unban. A new command
  // needs its own branch above, or it would lift bans.
  const bool ban = command == "ban";
  // A false result is reported as no change to make: the player is already in the wanted state.
  if (!(ban ? store.Ban(id) : store.Unban(id))) {
    error << id << (ban ? " is banned already\n" : " is not banned\n");
    return 1;
  }
  Log(LogLevel::kInfo, "admin: %s %s", ban ? "banned" : "unbanned", id.c_str());
  out << (ban ? "banned " : "unbanned ") << id << "\n";
  return 0;
}

}  // namespace

int RunAdminCommand(const std::vector<std::string>& arguments, ScoreStore& store,
                    const AvatarFolder& avatars, std::ostream& out, std::ostream& error) {
  // The counts include the command word itself, so "rename ID NEW-NAME" is 3. A new name with
  // spaces must arrive as one argument.
  static const std::map<std::string, size_t> kArgumentCounts = {
      {"find", 2}, {"rename", 3}, {"delete", 2}, {"ban", 2}, {"unban", 2}, {"export", 2}};
  const auto known = arguments.empty() ? kArgumentCounts.end() : kArgumentCounts.find(arguments[0]);
  if (known == kArgumentCounts.end() || known->second != arguments.size()) {
    error << "admin wants one of: " << kAdminUsage << "\n";
    return 2;
  }
  const std::string& command = arguments[0];
  try {
    // Handled before the id check, because its argument may be a name that is no valid id.
    if (command == "find") return Find(arguments[1], store, out, error);
    const std::string& id = arguments[1];
    // Checked before the id reaches the store or the avatar folder, which makes a file path from
    // it.
    if (!IsValidDeviceId(id)) {
      error << "\"" << id << "\" is no device id (1 to " << kMaxDeviceIdLength
            << " characters of A-Z a-z 0-9 _ -)\n";
      return 2;
    }
    return Change(command, id, arguments, store, avatars, out, error);
  } catch (const StoreError& failure) {
    // Caught first, so that storage failures get their own prefix; both handlers go on to return
    // 1.
    error << "storage error: " << failure.what() << "\n";
  } catch (const std::runtime_error& failure) {
    error << failure.what() << "\n";
  }
  return 1;
}

}  // namespace pp
