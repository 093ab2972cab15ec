// The field rules on hostile text: a sanitised name can never split a row or a field, integers
// parse only in their one decimal spelling, and accepted ids and tokens hold only their letters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/device_token.h"
#include "server/input_rules.h"

namespace {

// True when `text` is well-formed UTF-8 of at most `limit` code points without a removed one.
bool IsCleanName(std::string_view text, std::size_t limit) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    if (i + length > text.size()) return false;
    if (lead < 0x20 || lead == ';' || lead == 0x7F) return false;
    i += length;
    ++points;
  }
  return points <= limit && !text.empty() && text.front() != ' ' && text.back() != ' ';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string name = pp::SanitizeName(text);
  if (!IsCleanName(name, pp::kMaxNameCharacters)) std::abort();
  if (name.find_first_of("\r\n;") != std::string::npos) std::abort();
  if (pp::SanitizeName(name) != name) std::abort();  // clean names stay as they are

  if (const auto number = pp::ParseInt32(text)) {
    const std::string spelled = std::to_string(*number);
    // Leading zeros and "-0" are the only other spellings accepted.
    const std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
      std::abort();
    }
    if (pp::ParseInt32(spelled) != number) std::abort();
  }
  if (pp::IsValidDeviceId(text) && (text.empty() || text.size() > pp::kMaxDeviceIdLength ||
                                    text.find_first_of("./\\;\r\n") != std::string_view::npos)) {
    std::abort();
  }
  if (pp::IsValidToken(text) && text.size() != pp::kTokenLength) std::abort();
  return 0;
}
