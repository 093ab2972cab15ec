/*
 * Reads JSON text or files and turns failures to open, read or parse into FieldErrors that name
 * the source.
 */
#include "platform/core/json_file.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace pp {
namespace {

// Kept apart from Json::exception so that the depth limit gets its own message.
struct TooDeep {};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& label) {
  auto limit = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxJsonDepth) throw TooDeep{};
    return true;
  };
  try {
    // The first flag makes bad syntax throw, the second lets the parser skip comments.
    return Json::parse(text.begin(), text.end(), limit, true, true);
  } catch (const TooDeep&) {
    throw FieldError(label + ": values nest deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels");
  } catch (const Json::exception& e) {
    throw FieldError(label + " is not valid JSON: " + e.what());
  }
}

Json ReadJsonFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on some platforms, so folders are refused first; the
  // error code keeps this test from throwing.
  if (std::filesystem::is_directory(file, ec)) throw FieldError(file.string() + " is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FieldError("cannot read " + file.string());
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw FieldError("cannot read " + file.string());
  return ParseJsonText(text, file.string());
}

}  // namespace pp
