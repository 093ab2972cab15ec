/*
 * Encodes pictures as PNG and writes a set of baked sprites and sounds with a JSON manifest
 * describing them. WriteArt makes the folders, writes each file and adds its entry as it goes,
 * then saves the manifest. Failures surface as RecipeError, which ends the run before the manifest
 * is written if an earlier file fails.
 */
#include "art_writer.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <fstream>

#include "synth.h"
#include "wav_file.h"

namespace pp::artgen {

namespace {

// Four decimals are plenty and keep the manifest readable.
double Rounded(float v) {
  // Works in double, since a float would print with stray digits: 0.123456 becomes 0.1235.
  return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

Json SpriteEntry(const BakedSprite& s) {
  Json e = {{"file", "sprites/" + s.name + ".png"},
            {"w", s.image.width()},
            {"h", s.image.height()},
            {"pivot", {Rounded(s.pivot.x), Rounded(s.pivot.y)}},
            {"ppu", Rounded(s.ppu)}};
  // The key is left out when a sprite has no juice colour, so readers must treat it as optional.
  if (s.juice)
    e["juice"] = {Rounded(s.juice->r), Rounded(s.juice->g), Rounded(s.juice->b),
                  Rounded(s.juice->a)};
  return e;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Canvas& image) {
  std::vector<uint8_t> rgba = image.ToRgba8(), png;
  // The encoder may hand over its output in pieces, so each call appends. The lambda captures
  // nothing, as a C callback requires, and gets the vector through context.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &png, image.width(), image.height(), 4, rgba.data(),
                              image.width() * 4))
    throw RecipeError("cannot encode a PNG picture");
  return png;
}

void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so one test covers both steps.
  if (!f) throw RecipeError("cannot write " + file.string());
}

void WriteArt(const std::filesystem::path& out, const std::vector<BakedSprite>& sprites,
              const std::vector<BakedSound>& sounds) {
  std::error_code ec;
  std::filesystem::create_directories(out / "sprites", ec);
  std::filesystem::create_directories(out / "sounds", ec);
  if (ec) throw RecipeError("cannot create " + out.string() + ": " + ec.message());
  // Explicit objects make an empty set come out as {} instead of null.
  Json manifest = {{"sprites", Json::object()}, {"sounds", Json::object()}};
  for (const BakedSprite& s : sprites) {
    WriteFile(out / "sprites" / (s.name + ".png"), s.png);
    manifest["sprites"][s.name] = SpriteEntry(s);
  }
  for (const BakedSound& s : sounds) {
    WriteWav(out / "sounds" / (s.name + ".wav"), s.samples, kSampleRate);
    manifest["sounds"][s.name] = {
        {"file", "sounds/" + s.name + ".wav"}, {"rate", kSampleRate}, {"frames", s.samples.size()}};
  }
  std::ofstream f(out / "manifest.json");
  f << manifest.dump(1) << "\n";
  if (!f) throw RecipeError("cannot write " + (out / "manifest.json").string());
}

}  // namespace pp::artgen
