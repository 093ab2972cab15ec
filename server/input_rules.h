#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pp {

inline constexpr std::size_t kMaxDeviceIdLength = 64;
inline constexpr std::size_t kMaxNameCharacters = 32;
inline constexpr std::string_view kDefaultName = "NoName";

// A device id is 1 to kMaxDeviceIdLength characters of [A-Za-z0-9_-]. The same rule names the
// avatar files, so an accepted id is always a safe file stem.
bool IsValidDeviceId(std::string_view id);

// A display name that can never split a response row: invalid UTF-8 becomes U+FFFD; ";", control
// characters (C0, DEL, C1), line and paragraph separators and bidirectional overrides are
// removed; surrounding spaces are trimmed; the result is cut to kMaxNameCharacters code points.
// An empty result becomes kDefaultName.
std::string SanitizeName(std::string_view raw);

// A decimal 32-bit integer: an optional "-" then digits, nothing else.
std::optional<int32_t> ParseInt32(std::string_view text);

}  // namespace pp
