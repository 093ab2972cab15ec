#pragma once

#include <string>
#include <string_view>

namespace pp {

// Device tokens: the secret a game install sends with each post, 128 random bits written as 32
// lowercase hex characters. The server keeps only a salted SHA-256 digest,
//   "sha256$<salt, 32 hex>$<SHA-256 of the salt's bytes then the token, 64 hex>",
// so a copy of the database does not give the tokens away. The token is random, not a password:
// nothing guesses it faster than its 128 bits allow, so stretching the digest adds no safety and
// would cost every post. Digests of the earlier form,
//   "pbkdf2-sha256$<iterations>$<salt, 32 hex>$<PBKDF2-HMAC-SHA256, 64 hex>",
// are still verified, and replaced with the current form on the device's next accepted post.
inline constexpr std::size_t kTokenLength = 32;

bool IsValidToken(std::string_view token);
// A digest of `token` with a fresh random salt from the system's random source. Throws
// std::runtime_error if no random bytes can be had.
std::string HashToken(std::string_view token);
// True when `token` matches `digest` (either form); false for any digest that is not well
// formed. The digests are compared in constant time.
bool VerifyToken(std::string_view token, std::string_view digest);
// True for a digest of the earlier, stretched form, which is to be replaced.
bool IsStretchedDigest(std::string_view digest);

}  // namespace pp
