#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pp {

// Transfer codes: one-time codes that move a player's entry to another device. Ten characters
// from an alphabet without look-alikes (no 0/O, 1/I/L, 5/S, 8/B, 2/Z), about 46 bits, from the
// system's random source; the player types them in, so letter case and spaces or dashes between
// groups do not matter. The server keeps only a hash of each.
inline constexpr std::size_t kTransferCodeLength = 10;
inline constexpr std::string_view kTransferCodeAlphabet = "34679ACDEFGHJKMNPQRTUVWXY";

// A new code. Throws std::runtime_error if no random bytes can be had.
std::string MakeTransferCode();
// The code as stored, upper case without separators; nothing for text that is not a code.
std::optional<std::string> NormalizeTransferCode(std::string_view text);
// The hash a code is kept by: SHA-256, hex.
std::string HashTransferCode(std::string_view code);

}  // namespace pp
