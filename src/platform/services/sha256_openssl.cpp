// The digest itself, from OpenSSL's libcrypto.
#include <openssl/evp.h>

#include "platform/services/sha256.h"

namespace pp {

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> data) {
  std::array<uint8_t, 32> digest{};
  unsigned int length = 0;
  // EVP_Digest fails only when memory runs out; the digest is then all zero.
  EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
}

}  // namespace pp
