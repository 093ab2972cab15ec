/*
 * Turns the SHA-256 of a text or a byte span into lower-case hex, whole or cut to a short tag for
 * logs.
 */
#include "platform/services/sha256.h"

#include <cstdio>

namespace pp {
namespace {

std::string Hex(std::span<const uint8_t> bytes) {
  std::string out(bytes.size() * 2, '\0');
  // Size 3 is two digits and a zero: the next pair overwrites that zero, and the last one falls on
  // the string's own terminator.
  for (size_t i = 0; i < bytes.size(); ++i) std::snprintf(&out[2 * i], 3, "%02x", bytes[i]);
  return out;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
  return Hex(Sha256(Bytes(data)));
}

std::string SecretDigest(std::span<const uint8_t> bytes) {
  return "sha256:" + Hex(Sha256(bytes)).substr(0, 12);
}

std::string SecretDigest(std::string_view secret) {
  return SecretDigest(Bytes(secret));
}

}  // namespace pp
