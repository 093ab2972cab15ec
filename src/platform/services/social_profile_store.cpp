/*
 * Keeps one user's profile on disk as JSON beside a PNG, and draws that picture from a hash of the
 * first name. Save writes the picture first and the JSON last, while Load reads only the JSON, so
 * a first save that stops halfway leaves no profile to load. Picture prefers the kept file and
 * falls back to MakePicture, which draws the same image for the same name and size. With an empty
 * folder the disk is not touched: Load finds nothing, Save reports success and Picture draws
 * afresh.
 */
#include "platform/services/social_profile_store.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/image/image_codec.h"
#include "platform/image/image_transform.h"
#include "platform/log/log.h"
#include "platform/services/sha256.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

constexpr int kKeptPictureSide = 256;
constexpr size_t kMaxProfileBytes = 64 * 1024;

// Coverage of a pixel by a shape whose signed distance (pixels, negative inside) is `d`.
float Coverage(float d) {
  // The edge fades over one pixel: -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more gives 0.
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

uint8_t Mix(uint8_t a, uint8_t b, float t) {
  // `b - a` is computed as int, so it may be negative: mixing 200 and 100 at 0.5 gives 150.
  return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::span<const uint8_t> bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The temporary file sits in the same folder, which keeps the rename within one file system.
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers those as
    // well as the flush.
    if (!out.flush()) {
      out.close();
      fs::remove(temp, ec);
      if (error) *error = "cannot write " + temp.string();
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::optional<SocialProfile> SocialProfileStore::Load() const {
  if (folder_.empty()) return std::nullopt;
  const fs::path file = folder_ / "profile.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  // One byte more than the limit is asked for, so an oversized file shows itself without being
  // read whole: 65536 bytes pass, 65537 are refused below.
  std::string text(kMaxProfileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end of a short file sets the stream's fail bit but not its bad bit, so only bad()
  // counts as a read error.
  if (in.bad() || !in.is_open()) {
    Log("Social: cannot read " + file.string() + "; logged out for this run");
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  // With exceptions off, broken JSON gives a value that is not an object; both fields then come
  // out empty and the file is treated as damaged.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  const auto textField = [&j](const char* name) -> std::string {
    auto it = j.is_object() ? j.find(name) : j.end();
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  SocialProfile profile{textField("id"), textField("first_name")};
  if (text.size() > kMaxProfileBytes || profile.id.empty() || profile.firstName.empty()) {
    Log("Social: " + file.string() + " is damaged; logged out until the next login");
    return std::nullopt;
  }
  return profile;
}

bool SocialProfileStore::Save(const SocialProfile& profile) {
  if (folder_.empty()) return true;
  std::string error;
  const std::string text =
      nlohmann::json{{"id", profile.id}, {"first_name", profile.firstName}}.dump(
          2, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::vector<uint8_t> picture =
      EncodePng(*MakePicture(profile.firstName, kKeptPictureSide, kKeptPictureSide));
  const auto bytes = [](const std::string& s) {
    return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  if (picture.empty() || !WriteFileAtomically(folder_ / "picture.png", picture, &error) ||
      !WriteFileAtomically(folder_ / "profile.json", bytes(text), &error)) {
    Log("Social: the profile is not remembered (" + (error.empty() ? "no picture" : error) +
        "); logged in for this run only");
    return false;
  }
  return true;
}

TexturePtr SocialProfileStore::Picture(const SocialProfile& profile, int width, int height) const {
  const fs::path file = folder_ / "picture.png";
  std::error_code ec;
  if (!folder_.empty() && fs::exists(file, ec)) {
    if (TexturePtr kept = DecodeImageFile(file)) {
      if (kept->width() == width && kept->height() == height) return kept;
      if (TexturePtr scaled = ResizeBilinear(*kept, width, height)) return scaled;
    }
    Log("Social: the kept picture is unreadable; drawing a new one");
  }
  return MakePicture(profile.firstName, width, height);
}

TexturePtr SocialProfileStore::MakePicture(const std::string& seed, int width, int height) {
  const auto digest = Sha256(std::span(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()));
  auto picture = std::make_shared<Texture>(width, height);
  picture->name = "profile_picture";
  const float cx = width / 2.0f, cy = height / 2.0f, radius = std::min(cx, cy);
  // Halving a digest byte gives 0 to 127, so each channel lies between 70 and 197.
  const uint8_t base[3] = {static_cast<uint8_t>(70 + digest[0] / 2),
                           static_cast<uint8_t>(70 + digest[1] / 2),
                           static_cast<uint8_t>(70 + digest[2] / 2)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f - cx, py = y + 0.5f - cy;  // y up: the texture's lower-left origin
      const float distance = std::hypot(px, py);
      const float disc = Coverage(distance - radius);
      if (disc <= 0) continue;
      // The head is a circle above the middle: in a 256-pixel picture the radius is 128, so its
      // centre is 25.6 pixels up and its own radius 38.4.
      const float head = Coverage(std::hypot(px, py - 0.2f * radius) - 0.3f * radius);
      // The shoulders are an ellipse centred below the middle, scaled so that its outline has
      // length 1. Multiplying by the vertical half-axis afterwards turns the result back into
      // roughly pixels for Coverage.
      const float sx = px / (0.62f * radius), sy = (py + 0.62f * radius) / (0.46f * radius);
      const float shoulders = Coverage((std::hypot(sx, sy) - 1) * 0.46f * radius);
      const float figure = std::max(head, shoulders);
      // Brightness falls from 1 at the centre to 0.65 at the rim, so a base of 197 ends near 128.
      const float light = 1.0f - 0.35f * distance / radius;
      Color32 c;
      uint8_t* channels[3] = {&c.r, &c.g, &c.b};
      for (int i = 0; i < 3; ++i) {
        const auto shaded = static_cast<uint8_t>(std::lround(base[i] * light));
        *channels[i] = Mix(shaded, 245, figure * 0.9f);
      }
      // The disc's coverage goes into alpha only, which smooths the rim and also trims the
      // shoulders where they reach past it.
      c.a = static_cast<uint8_t>(std::lround(disc * 255));
      picture->SetPixel(x, y, c);
    }
  }
  return picture;
}

}  // namespace pp
