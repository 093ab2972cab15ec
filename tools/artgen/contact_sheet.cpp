/*
 * Draws the sprites in rows of twelve on one canvas, each with its name below, and writes the
 * result as a PNG.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "art_writer.h"
#include "image_ops.h"
#include "recipe_json.h"

namespace pp::artgen {

void WriteContactSheet(const std::filesystem::path& file, const std::vector<BakedSprite>& sprites,
                       GlyphSource& glyphs) {
  constexpr int kCell = 150, kLabel = 16, kColumns = 12;
  // Rounds up, so 25 sprites give 36 / 12 = 3 rows; without sprites one blank row remains.
  int rows = (static_cast<int>(sprites.size()) + kColumns - 1) / kColumns;
  Canvas sheet(kColumns * kCell, std::max(1, rows) * (kCell + kLabel));
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) {
      // Squares are 12 pixels wide; with alpha 1 the premultiplied values equal the plain colour.
      float v = ((x / 12 + y / 12) % 2) ? 0.52f : 0.46f;
      sheet.At(x, y) = {v, v, v * 1.04f, 1};
    }
  for (size_t i = 0; i < sprites.size(); ++i) {
    const size_t row = i / kColumns;
    float x = static_cast<float>((i % kColumns) * kCell);
    float y = static_cast<float>(row * (kCell + kLabel));
    DrawFitted(sheet, sprites[i].image, {x + 6, y + 6, kCell - 12.0f, kCell - 12.0f}, 1);
    Canvas label = glyphs.Text(sprites[i].name, "DejaVuSans", 11);
    // Starts 2 pixels above the cell's bottom, inside the 6 pixel margin left around the image.
    sheet.DrawOver(label, static_cast<int>(x) + 4, static_cast<int>(y) + kCell - 2, 1);
  }
  WriteFile(file, EncodePng(sheet));
}

}  // namespace pp::artgen
