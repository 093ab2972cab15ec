#pragma once
// The game's settings: assets/config/default.json, then <data-dir>/config.json, then the file
// named by --config, then the command line's own values, each merged over the ones before (JSON
// merge patch). A file that cannot be read or parsed is ignored; a known setting of the wrong
// kind or out of range is left out, so the value beneath it, or the built-in default, holds.
// Each is logged with the file and the path of the value; none stops the game.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace pp {

struct SettingsFile {
  std::filesystem::path path;
  bool expected = false;  // its absence is logged
};

nlohmann::json LoadSettingsFiles(const std::vector<SettingsFile>& files, nlohmann::json overrides);

// Removes from `settings` every known setting of the wrong kind or out of range, logging each
// with `source` and its path.
void DropBadSettings(nlohmann::json& settings, const std::string& source);

}  // namespace pp
