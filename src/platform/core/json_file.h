#pragma once
// Content and settings files as JSON: comments allowed, nesting limited, so that no file can
// drive a walk over its values (copying, merging, printing) past the stack.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/type_info.h"

namespace pp {

inline constexpr int kMaxJsonDepth = 1024;

// Parses `text`; throws FieldError starting with `label` on bad JSON or deeper nesting.
Json ParseJsonText(std::string_view text, const std::string& label);
// Reads and parses `file`; throws FieldError naming it when it cannot be read or parsed.
Json ReadJsonFile(const std::filesystem::path& file);

}  // namespace pp
