#pragma once
// Where a desktop user keeps pictures, and the picture files found there.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pp {

// Reads an environment variable; nullopt when it is not set.
using EnvReader = std::function<std::optional<std::string>(const char*)>;
EnvReader ProcessEnvironment();

// The XDG pictures folder: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else ~/Pictures. Empty without a home.
std::filesystem::path UserPicturesFolder(const EnvReader& env);

// True for names ending in .png, .jpg or .jpeg, in any case.
bool HasPictureExtension(const std::filesystem::path& file);

// The picture files directly in `folder` plus `extra` when it is an existing picture file,
// sorted by file name, at most `limit`. A folder that cannot be read gives nothing (logged).
std::vector<std::filesystem::path> ListPictureFiles(const std::filesystem::path& folder,
                                                    const std::filesystem::path& extra,
                                                    size_t limit = 200);

// The file starts like a PNG or a JPEG. False for files that cannot be opened.
bool LooksLikePicture(const std::filesystem::path& file);

}  // namespace pp
