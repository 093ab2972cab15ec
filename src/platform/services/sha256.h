#pragma once
// SHA-256 (our own, sha256_digest.cpp), used to write secrets
// and tokens to logs in a non-reversible form.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pp {

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> data);
std::string Sha256Hex(std::string_view data);

// "sha256:" followed by the first 12 hex digits of the digest: enough to tell two values apart
// in a log, useless for recovering either.
std::string SecretDigest(std::string_view secret);
std::string SecretDigest(std::span<const uint8_t> bytes);

}  // namespace pp
