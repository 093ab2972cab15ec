#pragma once
// 16-bit mono PCM WAV files.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pp::artgen {

// Samples in -1..1 are rounded to 16 bits; raises RecipeError when the file cannot be written.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate);

}  // namespace pp::artgen
