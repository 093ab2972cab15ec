#pragma once
// Reading and writing image files. Decoding accepts what stb_image reads (PNG, JPEG, BMP, GIF,
// TGA, PSD, HDR, PIC, PNM) and always yields RGBA8 with the lower-left origin of Texture.
// Failures return nullptr (or an empty buffer / false) and write one log line; hostile bytes
// never crash.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/image/texture.h"

namespace pp {

// Images larger than this on a side, or with more pixels in total, are refused before decoding
// so that a forged header cannot make us allocate gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t{8192} * 8192;

// `source` names the bytes' origin in the log line.
TexturePtr DecodeImage(std::span<const uint8_t> bytes, std::string_view source = "image data");
// The texture is named after the file's stem.
TexturePtr DecodeImageFile(const std::filesystem::path& file);

enum class PngChannels { Rgba = 4, Rgb = 3 };

// PNG with 4 channels, or 3 (alpha dropped); the file's first row is the texture's top row.
// Empty on failure. Safe to call from any thread.
std::vector<uint8_t> EncodePng(const Texture& texture, PngChannels channels = PngChannels::Rgba);
bool WritePng(const Texture& texture, const std::filesystem::path& file);

}  // namespace pp
