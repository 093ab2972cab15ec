/*
 * Wraps utf8proc for std::string and string_view. DecodeUtf8 is the one reader, and its rule that
 * a failed decode consumes a single byte carries over to Utf8CharLength, ValidUtf8 and, through
 * the latter, CaseFold.
 */
#include "platform/unicode/utf8.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

namespace pp {
namespace {

const utf8proc_uint8_t* Bytes(std::string_view s) {
  return reinterpret_cast<const utf8proc_uint8_t*>(s.data());
}

// utf8proc_map allocates its result with malloc, so it has to go back through free rather than
// delete.
struct FreeBytes {
  void operator()(utf8proc_uint8_t* p) const { std::free(p); }
};

}  // namespace

Utf8Char DecodeUtf8(std::string_view s, size_t i) {
  utf8proc_int32_t cp = 0;
  const auto n =
      utf8proc_iterate(Bytes(s.substr(i)), static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
  // Errors come back as negative values; a length of 1 keeps callers' loops moving.
  if (n <= 0) return {kReplacementCharacter, 1, false};
  return {static_cast<char32_t>(cp), static_cast<size_t>(n), true};
}

size_t Utf8CharLength(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  const Utf8Char c = DecodeUtf8(s, i);
  return c.wellFormed ? c.length : 0;
}

void AppendUtf8(std::string& out, char32_t cp) {
  const auto value = static_cast<utf8proc_int32_t>(cp);
  utf8proc_uint8_t bytes[4];
  // utf8proc_encode_char does not reject surrogates itself, so validity is tested first.
  const auto n = utf8proc_encode_char(utf8proc_codepoint_valid(value)
                                          ? value
                                          : static_cast<utf8proc_int32_t>(kReplacementCharacter),
                                      bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

std::string ValidUtf8(std::string_view s) {
  std::string out;
  // Only a starting size: an ill-formed byte grows to the three bytes of U+FFFD.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const Utf8Char c = DecodeUtf8(s, i);
    if (c.wellFormed) {
      out.append(s.substr(i, c.length));
    } else {
      AppendUtf8(out, kReplacementCharacter);
    }
    i += c.length;
  }
  return out;
}

std::string CaseFold(std::string_view s) {
  // utf8proc_map fails on ill-formed input, so such bytes are replaced beforehand.
  const std::string valid = ValidUtf8(s);
  utf8proc_uint8_t* folded = nullptr;
  const auto options = static_cast<utf8proc_option_t>(
      UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD | UTF8PROC_IGNORE);
  const auto n =
      utf8proc_map(Bytes(valid), static_cast<utf8proc_ssize_t>(valid.size()), &folded, options);
  // Takes ownership before the error checks, so the throws below leak nothing.
  const std::unique_ptr<utf8proc_uint8_t, FreeBytes> owned(folded);
  if (n == UTF8PROC_ERROR_NOMEM) throw std::bad_alloc();
  if (n < 0) throw std::length_error(std::string("CaseFold: ") + utf8proc_errmsg(n));
  return {reinterpret_cast<const char*>(folded), static_cast<size_t>(n)};
}

}  // namespace pp
