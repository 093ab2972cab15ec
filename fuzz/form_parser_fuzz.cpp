// The form parser on hostile bodies: the first byte picks the body's kind, the bytes up to the
// first newline are a multipart boundary. Parsing never crashes, never invents empty names, and
// a refused multipart body adds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/form_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t newline = input.find('\n');
  const std::string_view boundary = input.substr(0, newline);
  const std::string_view body =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  pp::FormFields fields;
  switch (data[0] % 3) {
    case 0:
      pp::ParseUrlEncoded(input, fields);
      for (const auto& [name, value] : fields) {
        if (name.empty()) std::abort();
      }
      break;
    case 1: {
      const std::string type = "multipart/form-data; boundary=" + std::string(boundary);
      if (!pp::ParseFormBody(type, body, fields) && !fields.empty()) std::abort();
      break;
    }
    default:
      pp::ParseFormBody(boundary, body, fields);
      break;
  }
  // Decoding never grows text.
  if (pp::PercentDecode(input, true).size() > input.size()) std::abort();
  return 0;
}
