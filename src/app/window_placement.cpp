/*
 * Keeps the window's placement in a small JSON file. Loading starts from the caller's defaults and
 * replaces only what passes its checks. Saving writes a staging file beside the real one and
 * renames it into place, so a failed write leaves the earlier placement as it was.
 */
#include "app/window_placement.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log/log.h"

namespace pp {
namespace {

constexpr int kMinSide = 100, kMaxSide = 16384, kMaxOffset = 65536;

// Leaves `out` alone on failure. The range is checked before the value is narrowed to int, so
// 4294967396 is refused rather than wrapping to 100; 1280.0 is refused too, being no integer in
// JSON terms.
bool WholeIn(const nlohmann::json& j, const char* key, int low, int high, int& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  const auto value = it->get<long long>();
  if (value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

WindowOptions LoadWindowPlacement(const std::filesystem::path& file, WindowOptions defaults) {
  std::ifstream in(file);
  if (!in) return defaults;
  // With exceptions off, bad JSON gives a discarded value, which is not an object, so the check
  // below covers it as well.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    Log("window: " + file.string() + " is not a JSON object and is ignored");
    return defaults;
  }
  WindowOptions o = defaults;
  int width = 0, height = 0, x = 0, y = 0;
  // Both sides are taken or neither: a width of 1280 with a height of 50 leaves the two defaults
  // in place.
  if (WholeIn(j, "width", kMinSide, kMaxSide, width) &&
      WholeIn(j, "height", kMinSide, kMaxSide, height)) {
    o.width = width;
    o.height = height;
  } else if (j.contains("width") || j.contains("height")) {
    Log("window: " + file.string() + ": width and height are left out (whole numbers from " +
        std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + ")");
  }
  // The position also counts only as a pair. Negative offsets are valid, as a display can lie left
  // of or above the main one.
  if (WholeIn(j, "x", -kMaxOffset, kMaxOffset, x) && WholeIn(j, "y", -kMaxOffset, kMaxOffset, y))
    o.position = std::array<int, 2>{x, y};
  if (auto f = j.find("fullscreen"); f != j.end() && f->is_boolean()) o.fullscreen = f->get<bool>();
  return o;
}

bool SaveWindowPlacement(const std::filesystem::path& file, const WindowOptions& placement) {
  nlohmann::json j = {{"width", placement.width},
                      {"height", placement.height},
                      {"fullscreen", placement.fullscreen}};
  // With no position the keys are left out, and the next load then keeps its default.
  if (placement.position) {
    j["x"] = (*placement.position)[0];
    j["y"] = (*placement.position)[1];
  }
  // The stream's block ends before the rename, since some systems refuse to rename an open file.
  const std::filesystem::path staging = file.string() + ".tmp";
  {
    std::ofstream out(staging, std::ios::trunc);
    out << j.dump() << '\n';
    if (!out.flush()) {
      Log("window: cannot save the window's place in " + file.string());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(staging, file, error);
  if (error) {
    Log("window: cannot save the window's place in " + file.string() + ": " + error.message());
    return false;
  }
  return true;
}

}  // namespace pp
