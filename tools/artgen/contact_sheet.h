#pragma once
// A review picture: every sprite scaled into a cell of a grid on a neutral checkerboard, with
// its name underneath.
#include <filesystem>
#include <vector>

#include "glyph_source.h"
#include "sprite_baker.h"

namespace pp::artgen {

void WriteContactSheet(const std::filesystem::path& file, const std::vector<BakedSprite>& sprites,
                       GlyphSource& glyphs);

}  // namespace pp::artgen
