#include "server/form_parser.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "server/header_text.h"

namespace pp {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of parameter `name` in a header value such as
// `form-data; name="x"; filename="y"` or `multipart/form-data; boundary=abc`.
std::optional<std::string> HeaderParameter(std::string_view value, std::string_view name) {
  std::size_t at = value.find(';');
  while (at != std::string_view::npos && at < value.size()) {
    const std::size_t start = at + 1;
    const std::size_t eq = value.find_first_of("=;", start);
    if (eq == std::string_view::npos) return std::nullopt;
    if (value[eq] == ';') {
      at = eq;
      continue;
    }
    const std::string_view key = TrimBlanks(value.substr(start, eq - start));
    std::size_t text = eq + 1;
    while (text < value.size() && (value[text] == ' ' || value[text] == '\t')) ++text;
    std::string found;
    if (text < value.size() && value[text] == '"') {
      // A quoted value may hold ';'.
      const std::size_t close = value.find('"', text + 1);
      if (close == std::string_view::npos) return std::nullopt;
      found = value.substr(text + 1, close - text - 1);
      at = value.find(';', close);
    } else {
      at = value.find(';', text);
      found = TrimBlanks(value.substr(text, at == std::string_view::npos ? at : at - text));
    }
    if (EqualsNoCase(key, name)) return found;
  }
  return std::nullopt;
}

// The name of a part from its header block (lines separated by CRLF).
std::optional<std::string> PartName(std::string_view headers) {
  while (!headers.empty()) {
    const std::size_t end = headers.find("\r\n");
    const std::string_view line = headers.substr(0, end);
    if (StartsWithNoCase(line, "content-disposition:")) {
      const std::string_view value = TrimBlanks(line.substr(20));
      if (!StartsWithNoCase(value, "form-data")) return std::nullopt;
      return HeaderParameter(value, "name");
    }
    if (end == std::string_view::npos) break;
    headers.remove_prefix(end + 2);
  }
  return std::nullopt;
}

}  // namespace

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // "%4B" gives 4 * 16 + 11 = 75, the letter K. An escape cut short by the end of the text fails
    // the length test and is copied as it stands.
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      // Skipping the two digits means the output is not decoded again: "%2541" becomes "%41", not
      // "A".
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void ParseUrlEncoded(std::string_view text, FormFields& out) {
  while (!text.empty()) {
    const std::size_t end = text.find('&');
    // Splitting comes before decoding, so in "a=x%26y&b=1" the escaped '&' stays inside the value
    // of a. Without a further '&', `end` is npos and substr takes all that is left.
    const std::string_view pair = text.substr(0, end);
    const std::size_t eq = pair.find('=');
    std::string name = PercentDecode(pair.substr(0, eq), true);
    if (!name.empty()) {
      std::string value =
          eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true);
      out.emplace(std::move(name), std::move(value));
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

bool ParseMultipart(std::string_view contentType, std::string_view body, FormFields& out) {
  const auto boundary = HeaderParameter(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > 200) return false;
  const std::string delimiter = "--" + *boundary;
  // The first delimiter may open the body or follow a preamble; later ones follow a CRLF.
  std::size_t at = body.starts_with(delimiter) ? 0 : body.find("\r\n" + delimiter);
  if (at == std::string_view::npos) return false;
  at += at == 0 ? delimiter.size() : delimiter.size() + 2;
  // Parts are gathered here first and merged at the end, so a body that turns out malformed
  // halfway leaves `out` as it was.
  FormFields parts;
  const std::string separator = "\r\n" + delimiter;
  for (;;) {
    const std::string_view rest = body.substr(at);
    if (rest.starts_with("--")) break;  // the closing delimiter
    if (!rest.starts_with("\r\n")) return false;
    const std::size_t headersStart = at + 2;
    const std::size_t headersEnd = body.find("\r\n\r\n", headersStart);
    if (headersEnd == std::string_view::npos) return false;
    const std::size_t contentStart = headersEnd + 4;
    // The CRLF before a delimiter belongs to the delimiter, not to the content. A part must be
    // closed by one, so a truncated body is refused.
    const std::size_t contentEnd = body.find(separator, contentStart);
    if (contentEnd == std::string_view::npos) return false;
    // A part without a name is dropped, but the walk still goes past it.
    if (auto name = PartName(body.substr(headersStart, headersEnd - headersStart))) {
      parts.emplace(std::move(*name),
                    std::string(body.substr(contentStart, contentEnd - contentStart)));
    }
    at = contentEnd + separator.size();
  }
  out.merge(parts);
  return true;
}

bool ParseFormBody(std::string_view contentType, std::string_view body, FormFields& out) {
  // A prefix match lets parameters such as "; charset=utf-8" follow the type.
  if (StartsWithNoCase(contentType, "application/x-www-form-urlencoded")) {
    ParseUrlEncoded(body, out);
    return true;
  }
  if (StartsWithNoCase(contentType, "multipart/form-data")) {
    return ParseMultipart(contentType, body, out);
  }
  return true;
}

}  // namespace pp
