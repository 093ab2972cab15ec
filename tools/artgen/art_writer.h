#pragma once
// Writes baked sprites and sounds under an output folder and, last, the manifest that lists
// them (the manifest's presence means the whole set is complete).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "sound_baker.h"
#include "sprite_baker.h"

namespace pp::artgen {

// The canvas as PNG file bytes.
std::vector<uint8_t> EncodePng(const Canvas& image);
// Writes bytes to a file; raises RecipeError when it cannot.
void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// sprites/<name>.png, sounds/<name>.wav and manifest.json under `out`; raises RecipeError when a
// file cannot be written.
void WriteArt(const std::filesystem::path& out, const std::vector<BakedSprite>& sprites,
              const std::vector<BakedSound>& sounds);

}  // namespace pp::artgen
