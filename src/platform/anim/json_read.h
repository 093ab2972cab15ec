#pragma once
// Strict readers for the animation formats. They throw ContentError naming the field, so a
// loader can report one clear line and reject the whole asset.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace pp::anim_json {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The member `key` of object `j`; throws when `j` is no object or `key` is missing.
const nlohmann::json& Member(const nlohmann::json& j, const char* key);

float Number(const nlohmann::json& j, const char* what);
// A number or "inf" / "-inf".
float NumberOrInfinity(const nlohmann::json& j, const char* what);
std::string Text(const nlohmann::json& j, const char* what);
bool Flag(const nlohmann::json& j, const char* what);

// `j[key]` read by `read`, or `fallback` when `j` has no member `key`.
template <typename T, typename Read>
T Optional(const nlohmann::json& j, const char* key, T fallback, Read read) {
  auto it = j.find(key);
  return it == j.end() ? fallback : read(*it, key);
}

// The array `j[key]` with every item read by `parse`; empty when `j` has no member `key`. An
// error inside an item is reported as "key[i]: ...".
template <typename T, typename Parse>
std::vector<T> ParseList(const nlohmann::json& j, const char* key, Parse parse) {
  std::vector<T> out;
  auto it = j.find(key);
  if (it == j.end()) return out;
  if (!it->is_array()) throw ContentError(std::string("'") + key + "' must be an array");
  out.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    try {
      out.push_back(parse((*it)[i]));
    } catch (const ContentError& e) {
      throw ContentError(std::string(key) + "[" + std::to_string(i) + "]: " + e.what());
    }
  }
  return out;
}

}  // namespace pp::anim_json
