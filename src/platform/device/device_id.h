#pragma once
// The device's unique identifier: 32 lowercase hex digits from the OS random source, generated
// once and kept in the file "device_id" of the data folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace pp {

// Reads the kept identifier, or makes and keeps a new one when the file is missing or damaged
// (empty, wrong length, characters other than hex digits; each reported on the log). When the
// file cannot be written the new identifier still serves this run, with a log line.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir);

// True for exactly 32 lowercase hex digits.
bool IsValidDeviceId(std::string_view id);

}  // namespace pp
