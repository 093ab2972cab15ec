#pragma once
// Where the game's content and generated art are, found from the running executable so a
// build tree and an installed copy work alike, wherever they were built or installed.
#include <filesystem>

namespace pp {

struct DataFolders {
  std::filesystem::path assets;  // scenes, templates, settings
  std::filesystem::path art;     // manifest.json with the generated sprites and sounds
};

// `bin/assets` and `bin/art` beside the executable when they exist (a build tree), else the
// install's `bin/../share/pulp-parade/assets` and `.../art`.
DataFolders DataFoldersBeside(const std::filesystem::path& executable);
// DataFoldersBeside the running executable (/proc/self/exe).
DataFolders DefaultDataFolders();

}  // namespace pp
