/*
 * Turns device tokens into salted digest strings and checks tokens against them. HashToken draws a
 * salt, runs Derive and joins scheme, iteration count, salt and digest with '$'. VerifyToken
 * splits such a string, runs the same Derive with the stored salt and count, and compares the two
 * digests. Neither calls IsValidToken, which is a separate check on the form of a token.
 */
#include "server/device_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>

namespace pp {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;
// Verification cost is paid on every post: far above this a flood of posts is a cheap way to
// burn the server's CPU.
constexpr int kMaxIterations = 1000000;

using Digest = std::array<unsigned char, kDigestBytes>;

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

bool FromHex(std::string_view text, unsigned char* out, std::size_t count) {
  if (text.size() != count * 2) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const auto [end, error] =
        std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, out[i], 16);
    // from_chars stops at the first character that is not hex, so "4g" would give 4 without an
    // error; the test on `end` demands that both digits were used.
    if (error != std::errc() || end != text.data() + 2 * i + 2) return false;
  }
  return true;
}

Digest Derive(std::string_view token, const unsigned char* salt, int iterations) {
  Digest digest{};
  if (PKCS5_PBKDF2_HMAC(token.data(), static_cast<int>(token.size()), salt, kSaltBytes, iterations,
                        EVP_sha256(), kDigestBytes, digest.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return digest;
}

// Splits "a$b$c$d" into its four fields.
bool Split(std::string_view text, std::array<std::string_view, 4>& fields) {
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t dollar = text.find('$');
    if (dollar == std::string_view::npos) return false;
    fields[i] = text.substr(0, dollar);
    text.remove_prefix(dollar + 1);
  }
  fields[3] = text;
  // A further '$' means a fifth field, which makes the text malformed.
  return text.find('$') == std::string_view::npos;
}

}  // namespace

bool IsValidToken(std::string_view token) {
  if (token.size() != kTokenLength) return false;
  for (const char c : token) {
    // Uppercase is refused. The digest is taken over the characters, so "AB" and "ab" would give
    // different digests for the same bits.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string HashToken(std::string_view token, int iterations) {
  // The same range as in VerifyToken: a digest made with a count outside it could never be
  // verified.
  if (iterations < 1 || iterations > kMaxIterations) {
    throw std::invalid_argument("token iterations out of range");
  }
  unsigned char salt[kSaltBytes];
  if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("no random bytes for a salt");
  const Digest digest = Derive(token, salt, iterations);
  std::string out(kScheme);
  out += '$';
  out += std::to_string(iterations);
  out += '$';
  out += Hex(salt, sizeof salt);
  out += '$';
  out += Hex(digest.data(), digest.size());
  return out;
}

bool VerifyToken(std::string_view token, std::string_view digest) {
  std::array<std::string_view, 4> fields;
  if (!Split(digest, fields) || fields[0] != kScheme) return false;
  int iterations = 0;
  const auto [end, error] =
      std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), iterations);
  // The count sets the cost of Derive, so it is bounded before that runs. "1000x" fails because
  // `end` stops at the x; "-5" parses but is below 1.
  if (error != std::errc() || end != fields[1].data() + fields[1].size() || iterations < 1 ||
      iterations > kMaxIterations) {
    return false;
  }
  unsigned char salt[kSaltBytes];
  Digest stored{};
  // FromHex insists on exactly 32 and 64 digits, so both arrays are completely filled before use.
  if (!FromHex(fields[2], salt, sizeof salt) || !FromHex(fields[3], stored.data(), stored.size())) {
    return false;
  }
  const Digest derived = Derive(token, salt, iterations);
  return CRYPTO_memcmp(derived.data(), stored.data(), stored.size()) == 0;
}

}  // namespace pp
