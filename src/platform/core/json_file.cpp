/*
 * Turns JSON text into a value tree and reports read and parse failures as FieldError.
 * ReadJsonFile loads the bytes and hands them to ParseJsonText, which drives nlohmann's SAX parser
 * into a builder. The builder counts the containers open at each moment and ends the parse by
 * throwing once there are too many.
 */
#include "platform/core/json_file.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace pp {
namespace {

struct TooDeep {};

// nlohmann's own document builder, stopped by a container nested deeper than kMaxJsonDepth: one
// count per container, where a parse callback would be a call per value.
class DepthLimitedBuilder {
 public:
  // With exceptions on, a syntax error throws out of the parse, so the bool that sax_parse returns
  // needs no check.
  explicit DepthLimitedBuilder(Json& out) : dom_(out, true) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  bool end_object() { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() { return --depth_, dom_.end_array(); }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    return dom_.parse_error(at, token, e);
  }

 private:
  // Counts before the container is built: 1024 nested arrays pass, the 1025th throws. It returns
  // true only so that it can stand in front of && in the start handlers.
  bool Enter() {
    if (++depth_ > kMaxJsonDepth) throw TooDeep{};
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& label) {
  try {
    Json out;
    DepthLimitedBuilder builder(out);
    Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                    true, true);
    return out;
  } catch (const TooDeep&) {
    throw FieldError(label + ": values nest deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels");
  } catch (const Json::exception& e) {
    throw FieldError(label + " is not valid JSON: " + e.what());
  }
}

Json ReadJsonFile(const std::filesystem::path& file) {
  std::error_code ec;
  // On some systems a folder opens as a stream and fails only when read, so it is turned away
  // first.
  if (std::filesystem::is_directory(file, ec)) throw FieldError(file.string() + " is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FieldError("cannot read " + file.string());
  // A file of known size in one read; a pipe (no size) as it comes.
  std::string text;
  if (const auto size = std::filesystem::file_size(file, ec); !ec) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank after its size was taken gives fewer bytes; cutting to the count read
    // keeps the zero padding out of the parser.
    text.resize(static_cast<size_t>(in.gcount()));
  } else {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) throw FieldError("cannot read " + file.string());
  return ParseJsonText(text, file.string());
}

}  // namespace pp
