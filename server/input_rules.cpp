/*
 * Decides which text from outside is accepted, and in what form. Device ids and integers are
 * accepted or refused whole, while display names are repaired. A name is decoded from UTF-8 into
 * code points, filtered, trimmed and cut in that form, then encoded again. Working on code points
 * means a cut cannot split a multi-byte character. The functions keep no state.
 */
#include "server/input_rules.h"

#include <charconv>

namespace pp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`, advancing it; returns kReplacement (consuming one byte)
// for a malformed, overlong or surrogate sequence.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  int length;
  char32_t cp;
  char32_t minimum;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // `minimum` is the smallest code point that needs this many bytes. The bytes C0 80 decode to
    // 0, which is below 0x80, so they are refused as overlong.
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // Checked before the loop reads the continuation bytes, so a sequence cut off by the end of the
  // text is not read past its end.
  if (pos + length > s.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(s[pos + i]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded on its own
      // next: C3 41 gives U+FFFD and then "A".
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return cp;
}

void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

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
    const char32_t cp = DecodeUtf8(raw, pos);
    if (!IsRemoved(cp)) kept += cp;
  }
  const auto first = kept.find_first_not_of(U' ');
  // Also covers a name that is empty after the filter. Past this point `kept` holds at least one
  // character that is not a space.
  if (first == std::u32string::npos) return std::string(kDefaultName);
  kept = kept.substr(first, kept.find_last_not_of(U' ') - first + 1);
  // Counts code points, so the encoded result can take up to four times as many bytes. The first
  // character is not a space, so the trimming loop below stops before the string is empty.
  if (kept.size() > kMaxNameCharacters) kept.resize(kMaxNameCharacters);
  // A cut may leave a trailing space.
  while (kept.back() == U' ') kept.pop_back();
  std::string out;
  for (const char32_t cp : kept) EncodeUtf8(cp, out);
  return out;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number that does not fit, such as 2147483648, sets `error`. Trailing text, as in "12x",
  // leaves `end` short of the end of the input.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace pp
