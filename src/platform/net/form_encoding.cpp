/*
 * Escapes text byte by byte in one shared routine, Encode, whose callers choose the kept
 * characters and the treatment of spaces. FormUrlEncode joins escaped pairs, so a "&" or "="
 * inside a value cannot be taken for a separator: "a b&c" becomes "a+b%26c".
 */
#include "platform/net/form_encoding.h"

namespace pp {
namespace {

std::string Encode(std::string_view text, std::string_view kept, bool spaceAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // The unsigned value keeps the kHex index within 0 to 15 for bytes above 127; byte 0xC3
    // becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (alnum || kept.find(ch) != std::string_view::npos) {
      out += ch;
    } else if (spaceAsPlus && c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

}  // namespace

std::string PercentEncode(std::string_view text, std::string_view kept) {
  return Encode(text, kept, false);
}

std::string FormEscape(std::string_view text) {
  return Encode(text, "*-._", true);
}

std::string FormUrlEncode(const FormFields& fields) {
  std::string body;
  bool first = true;
  for (const auto& [name, value] : fields) {
    if (!first) body += '&';
    first = false;
    body += FormEscape(name);
    body += '=';
    body += FormEscape(value);
  }
  return body;
}

}  // namespace pp
