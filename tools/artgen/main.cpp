// pp-artgen: draws the game's sprites and synthesises its sounds from the recipe files.
//   pp-artgen --recipes DIR --out DIR [--contact-sheet FILE.png] [--threads N]
//             [--emoji-font FILE] [--font-dir DIR]
// Exit status: 0 done, 1 a recipe or output error (reported on standard error), 2 bad usage.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "art_writer.h"
#include "contact_sheet.h"
#include "glyph_source.h"
#include "recipe_book.h"
#include "sound_baker.h"
#include "sprite_baker.h"

namespace {

constexpr const char* kUsage =
    "usage: pp-artgen --recipes DIR --out DIR [--contact-sheet FILE.png] [--threads N]\n"
    "                 [--emoji-font FILE] [--font-dir DIR]\n";

// Reads strict pairs of option and value; a repeated option keeps its last value. It also returns
// false when --recipes or --out is absent, and then main prints just the usage text.
bool ParseOptions(int argc, char** argv, std::map<std::string, std::string>& options) {
  for (int i = 1; i < argc; ++i) {
    std::string key = argv[i];
    bool known = key == "--recipes" || key == "--out" || key == "--contact-sheet" ||
                 key == "--threads" || key == "--emoji-font" || key == "--font-dir";
    // A known option fails here when it is the last argument, as no value follows it.
    if (!known || i + 1 >= argc) {
      std::fprintf(stderr, "pp-artgen: %s option \"%s\"\n", known ? "missing value for" : "unknown",
                   key.c_str());
      return false;
    }
    // The key is stored without its two dashes, and ++i steps over the value. The value is taken
    // as it stands, even if it looks like an option.
    options[key.substr(2)] = argv[++i];
  }
  return options.count("recipes") && options.count("out");
}

int Run(std::map<std::string, std::string>& options) {
  using namespace pp::artgen;
  auto began = std::chrono::steady_clock::now();
  std::filesystem::path recipes = options["recipes"];
  // Both books are loaded before any baking, so an error while loading either one ends the run
  // before the drawing starts and before output is written.
  RecipeBook spriteBook = RecipeBook::Load(recipes / "sprites.json");
  RecipeBook soundBook = RecipeBook::Load(recipes / "sounds.json");
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
  // thread.
  int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  // atoi gives 0 for text that is not a number, which the clamp raises to 1.
  if (options.count("threads")) threads = std::clamp(std::atoi(options["threads"].c_str()), 1, 64);
  std::string emoji = options.count("emoji-font")
                          ? options["emoji-font"]
                          : "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  std::string fonts =
      options.count("font-dir") ? options["font-dir"] : "/usr/share/fonts/truetype/dejavu";
  GlyphSource glyphs(emoji, fonts);
  std::vector<BakedSprite> sprites = SpriteBaker(glyphs, threads).Bake(spriteBook);
  std::vector<BakedSound> sounds = BakeSounds(soundBook);
  WriteArt(options["out"], sprites, sounds);
  // Comes after WriteArt, so an error thrown while making the sheet does not stop the art from
  // being written.
  if (options.count("contact-sheet")) WriteContactSheet(options["contact-sheet"], sprites, glyphs);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("pp-artgen: %zu sprites, %zu sounds in %.2f s\n", sprites.size(), sounds.size(),
              seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Catching here unwinds Run first, so GlyphSource's destructor closes its fonts before the exit
  // status is returned.
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pp-artgen: error: %s\n", e.what());
    return 1;
  }
}
