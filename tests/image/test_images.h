#pragma once
// Helpers shared by the image tests: log capture and textures whose pixels name their place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/texture.h"
#include "platform/log/log.h"

namespace pp::test {

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { SetLogSink(nullptr); }
  std::vector<std::string> lines;
};

// Red and blue hold x (low and high byte), green holds y, alpha varies too, so any misplaced
// pixel shows.
inline Color32 Marker(int x, int y) {
  return {static_cast<uint8_t>(x & 0xff), static_cast<uint8_t>(y & 0xff),
          static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(255 - ((x + y) & 0x7f))};
}

inline Texture MarkedTexture(int w, int h) {
  Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, Marker(x, y));
  return t;
}

// A fresh folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("pp_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

}  // namespace pp::test
