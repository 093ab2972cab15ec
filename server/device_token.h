#pragma once

#include <string>
#include <string_view>

namespace pp {

// Device tokens: the secret a game install sends with each post, 128 random bits written as 32
// lowercase hex characters. The server keeps only a salted PBKDF2-HMAC-SHA256 digest,
//   "pbkdf2-sha256$<iterations>$<salt, 32 hex>$<digest, 64 hex>",
// so a copy of the database does not give the tokens away. The iteration count is stored with
// each digest, so raising it later keeps older digests valid.
inline constexpr std::size_t kTokenLength = 32;
inline constexpr int kDefaultTokenIterations = 1000;

bool IsValidToken(std::string_view token);
// A digest of `token` with a fresh random salt from the system's random source. Throws
// std::runtime_error if no random bytes can be had.
std::string HashToken(std::string_view token, int iterations);
// True when `token` matches `digest`; false for any digest that is not well formed. The digests
// are compared in constant time.
bool VerifyToken(std::string_view token, std::string_view digest);

}  // namespace pp
