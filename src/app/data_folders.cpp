/*
 * Finds the content and art folders from the executable's path; an `assets` folder beside it
 * decides for both.
 */
#include "app/data_folders.h"

#include <system_error>

namespace pp {

DataFolders DataFoldersBeside(const std::filesystem::path& executable) {
  const std::filesystem::path bin = executable.parent_path();
  std::error_code error;
  if (std::filesystem::is_directory(bin / "assets", error)) return {bin / "assets", bin / "art"};
  // /usr/bin/pulp-parade gives /usr/share/pulp-parade.
  const std::filesystem::path share =
      (bin.parent_path() / "share" / "pulp-parade").lexically_normal();
  return {share / "assets", share / "art"};
}

DataFolders DefaultDataFolders() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without the link, both folders are relative to the working directory.
  if (error) return {"assets", "art"};
  return DataFoldersBeside(executable);
}

}  // namespace pp
