/*
 * Converts between encoded image bytes and Texture's bottom-first RGBA8 rows. DecodeImage checks
 * the length and the header's size before it lets stb_image decode, then flips the rows;
 * DecodeImageFile feeds it a whole file. EncodePng flips back, drops alpha if asked, and collects
 * stb's output through AppendBytes; WritePng stores that result.
 */
#include "platform/image/image_codec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/log.h"

namespace pp {
namespace {

// Copies `rows` rows of `rowBytes` each from `src` to `dst` in reverse row order, turning a
// top-first image into a bottom-first one and back.
void CopyFlipped(const uint8_t* src, uint8_t* dst, size_t rowBytes, int rows) {
  // With 3 rows, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0. The buffers
  // must not overlap, as memcpy requires.
  for (int y = 0; y < rows; ++y) {
    std::memcpy(dst + static_cast<size_t>(rows - 1 - y) * rowBytes,
                src + static_cast<size_t>(y) * rowBytes, rowBytes);
  }
}

// Matches stb's write callback; `context` is the vector passed to stbi_write_png_to_func.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

}  // namespace

TexturePtr DecodeImage(std::span<const uint8_t> bytes, std::string_view source) {
  const std::string what(source);
  // stb takes the length as an int, so a larger buffer is refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    Log("image: cannot decode " + what + ": " + std::to_string(bytes.size()) + " bytes");
    return nullptr;
  }
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Reads the header alone, so the size is known before any pixel memory is allocated.
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) {
    Log("image: cannot decode " + what + ": " + stbi_failure_reason());
    return nullptr;
  }
  // The product is taken in 64 bits. 16384x4096 gives exactly 67108864 pixels and passes;
  // 16384x4097 passes the side limits but is refused for its total.
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
      int64_t{w} * h > kMaxImagePixels) {
    Log("image: refusing " + what + ": " + std::to_string(w) + "x" + std::to_string(h) +
        " is too large");
    return nullptr;
  }
  // The final 4 forces RGBA output whatever the file holds; `channels` still reports the file's
  // own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
  if (!pixels) {
    Log("image: cannot decode " + what + ": " + stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(w, h);
  CopyFlipped(pixels, texture->MutableRgba().data(), static_cast<size_t>(w) * 4, h);
  stbi_image_free(pixels);
  return texture;
}

TexturePtr DecodeImageFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log("image: cannot open " + file.string());
    return nullptr;
  }
  // An empty file gives an empty vector, which DecodeImage refuses and logs.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  TexturePtr texture = DecodeImage(bytes, file.string());
  if (texture) texture->name = file.stem().string();
  return texture;
}

std::vector<uint8_t> EncodePng(const Texture& texture, PngChannels channels) {
  std::vector<uint8_t> png;
  if (texture.width() <= 0 || texture.height() <= 0) {
    Log("image: cannot encode an empty texture as PNG");
    return png;
  }
  // The enum's values double as the bytes per pixel of the output.
  const int comp = static_cast<int>(channels);
  const size_t rowBytes = static_cast<size_t>(texture.width()) * comp;
  std::vector<uint8_t> topFirst(rowBytes * texture.height());
  if (channels == PngChannels::Rgba) {
    CopyFlipped(texture.rgba().data(), topFirst.data(), rowBytes, texture.height());
  } else {
    const uint8_t* rgba = texture.rgba().data();
    for (int y = 0; y < texture.height(); ++y) {
      // Output row 0 starts at the texture's last stored row, so this loop flips while it drops
      // alpha.
      const uint8_t* src =
          rgba + static_cast<size_t>(texture.height() - 1 - y) * texture.width() * 4;
      uint8_t* dst = topFirst.data() + static_cast<size_t>(y) * rowBytes;
      for (int x = 0; x < texture.width(); ++x, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
    }
  }
  if (!stbi_write_png_to_func(AppendBytes, &png, texture.width(), texture.height(), comp,
                              topFirst.data(), static_cast<int>(rowBytes))) {
    Log("image: PNG encoding of " + std::to_string(texture.width()) + "x" +
        std::to_string(texture.height()) + " failed");
    // Callers take an empty buffer as failure, so partial output must not remain.
    png.clear();
  }
  return png;
}

bool WritePng(const Texture& texture, const std::filesystem::path& file) {
  const std::vector<uint8_t> png = EncodePng(texture);
  if (png.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open or write leaves the stream in a failed state, so this one test covers opening,
  // writing and flushing.
  if (!out.flush()) {
    Log("image: cannot write " + file.string());
    return false;
  }
  return true;
}

}  // namespace pp
