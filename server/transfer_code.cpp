/*
 * Makes, normalises and hashes transfer codes. HashTransferCode digests the bytes as given, so
 * typed text has to pass through NormalizeTransferCode first, or a lower-case or dashed form would
 * hash differently.
 */
#include "server/transfer_code.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace pp {

std::string MakeTransferCode() {
  std::string code;
  // Rejection sampling: a byte counts only below the largest multiple of the alphabet's size,
  // so every character is equally likely.
  const unsigned limit = 256 - 256 % kTransferCodeAlphabet.size();
  // With 25 characters, the limit is 256 - 6 = 250: bytes 250 to 255 are dropped, and 0 to 249
  // cover each character ten times. Dropped bytes may leave the code short, so more are drawn
  // until it is full.
  while (code.size() < kTransferCodeLength) {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    for (unsigned char b : bytes) {
      if (b < limit && code.size() < kTransferCodeLength) {
        code += kTransferCodeAlphabet[b % kTransferCodeAlphabet.size()];
      }
    }
  }
  return code;
}

std::optional<std::string> NormalizeTransferCode(std::string_view text) {
  std::string code;
  for (char c : text) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kTransferCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    code += c;
  }
  if (code.size() != kTransferCodeLength) return std::nullopt;
  return code;
}

std::string HashTransferCode(std::string_view code) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(code.data(), code.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0xAB becomes "ab", and the 32-byte digest 64 characters.
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

}  // namespace pp
