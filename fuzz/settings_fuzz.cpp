// The settings loader on hostile files: parsing never crashes or recurses past its limit, and
// once the bad values are left out, what remains merged over sound defaults is sound too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/settings_files.h"
#include "platform/core/json_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json layer;
  try {
    layer = pp::ParseJsonText(text, "fuzz.json");
  } catch (const pp::FieldError&) {
    return 0;
  }
  if (!layer.is_object()) return 0;
  pp::DropBadSettings(layer, "fuzz.json");
  nlohmann::json merged = {{"scoreServer", "http://127.0.0.1:8088"},
                           {"ads", {{"videoReady", true}}},
                           {"social", {{"loggedIn", false}}}};
  merged.merge_patch(layer);
  const nlohmann::json checked = merged;
  pp::DropBadSettings(merged, "merged");
  if (merged != checked) std::abort();
  return 0;
}
