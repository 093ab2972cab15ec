#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace pp {

// The game's generated pictures that the server shows, loaded once at start from the art
// folder (the build writes it beside the executable, in art/sprites): the built-in avatars
// avatar_<n>.png (n from 1, as the avatar index counts them), the knives knife_<n>.png (by knife
// number), the favicon and the promotion picture. Only these names are ever read.
class ArtPictures {
 public:
  static constexpr std::size_t kMaxPictureBytes = 1 << 20;
  static constexpr std::string_view kFavicon = "fruit_watermelon";
  static constexpr std::string_view kPromotion = "cocktail_0";

  explicit ArtPictures(const std::filesystem::path& folder);

  // The PNG bytes of `name` ("avatar_3", "knife_0", kFavicon, ...), or null.
  const std::string* Find(std::string_view name) const;
  const std::string* Avatar(int32_t index) const;
  const std::string* Knife(int32_t index) const;
  std::size_t size() const { return pictures_.size(); }
  const std::filesystem::path& folder() const { return folder_; }

  // FolderBeside the running executable.
  static std::filesystem::path DefaultFolder();
  // art/sprites beside `executable` in a build tree, else the installed copy in
  // ../share/pulp-scores/art/sprites from its folder.
  static std::filesystem::path FolderBeside(const std::filesystem::path& executable);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::string, std::less<>> pictures_;
};

}  // namespace pp
