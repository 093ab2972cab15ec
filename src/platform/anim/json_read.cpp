/*
 * Checks each JSON value's type before converting it, so bad content surfaces as a ContentError
 * naming the field instead of the JSON library's own exception. Member fetches a required value,
 * and the typed readers below convert one, using `what` only for the message.
 */
#include "platform/anim/json_read.h"

#include <cmath>
#include <limits>

namespace pp::anim_json {

// The returned reference points into `j`, so it is good only while that document lives unchanged.
const nlohmann::json& Member(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) throw ContentError(std::string("expected an object holding '") + key + "'");
  auto it = j.find(key);
  if (it == j.end()) throw ContentError(std::string("missing '") + key + "'");
  return *it;
}

namespace {

// Compares as double, before narrowing: 1e39 is a valid JSON number but exceeds the float maximum
// of about 3.4e38, so it is refused.
bool FitsFloat(const nlohmann::json& j) {
  return j.is_number() && std::abs(j.get<double>()) <= std::numeric_limits<float>::max();
}

}  // namespace

float Number(const nlohmann::json& j, const char* what) {
  if (!FitsFloat(j)) throw ContentError(std::string("'") + what + "' must be a finite number");
  return j.get<float>();
}

float NumberOrInfinity(const nlohmann::json& j, const char* what) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
  }
  // Text other than the two exact spellings also lands here and fails as not a number.
  if (!FitsFloat(j)) {
    throw ContentError(std::string("'") + what + "' must be a number, \"inf\" or \"-inf\"");
  }
  return j.get<float>();
}

std::string Text(const nlohmann::json& j, const char* what) {
  if (!j.is_string()) throw ContentError(std::string("'") + what + "' must be a text");
  return j.get<std::string>();
}

bool Flag(const nlohmann::json& j, const char* what) {
  if (!j.is_boolean()) throw ContentError(std::string("'") + what + "' must be true or false");
  return j.get<bool>();
}

}  // namespace pp::anim_json
