/*
 * Sorts raw text into values the server can use: ids and integers are accepted or refused whole,
 * while a name is repaired and always ends up as something to show.
 */
#include "server/input_rules.h"

#include <charconv>

#include "platform/unicode/utf8.h"

namespace pp {
namespace {

bool IsRemoved(char32_t cp) {
  return cp == ';' || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

bool IsValidDeviceId(std::string_view id) {
  if (id.empty() || id.size() > kMaxDeviceIdLength) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string SanitizeName(std::string_view raw) {
  std::u32string kept;
  for (std::size_t pos = 0; pos < raw.size();) {
    const Utf8Char c = DecodeUtf8(raw, pos);
    if (!IsRemoved(c.codePoint)) kept += c.codePoint;
    pos += c.length;
  }
  const auto first = kept.find_first_not_of(U' ');
  if (first == std::u32string::npos) return std::string(kDefaultName);
  // What is left starts with a non-space character, so the loop that strips spaces after the cut
  // stops before the string is empty.
  kept = kept.substr(first, kept.find_last_not_of(U' ') - first + 1);
  // Counts code points, so the cut never splits a UTF-8 sequence; 32 of them take up to 128 bytes.
  if (kept.size() > kMaxNameCharacters) kept.resize(kMaxNameCharacters);
  // A cut may leave a trailing space.
  while (kept.back() == U' ') kept.pop_back();
  std::string out;
  for (const char32_t cp : kept) AppendUtf8(out, cp);
  return out;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow ("2147483648") sets the error; trailing text ("12x") stops the parse early.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace pp
