/*
 * Turns device tokens into salted digests for storage and checks a presented token against a
 * stored digest. HashToken writes the form "sha256$salt$digest" in hex, while VerifyToken also
 * accepts the slower "pbkdf2-sha256$iterations$salt$digest" and picks the path by the prefix. A
 * malformed stored digest counts as a mismatch and returns false; only a failure in the crypto
 * library throws.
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

constexpr std::string_view kScheme = "sha256";
constexpr std::string_view kStretchedScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;
// Verification cost of a stretched digest is paid on every post until it is replaced: far above
// this a flood of posts is a cheap way to burn the server's CPU.
constexpr int kMaxIterations = 1000000;

using Digest = std::array<unsigned char, kDigestBytes>;

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // The high half of the byte goes first: 0xAB becomes "ab".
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
    // from_chars stops quietly at a bad character, so "1g" would read as 1 if the end were not
    // checked.
    if (error != std::errc() || end != text.data() + 2 * i + 2) return false;
  }
  return true;
}

Digest Salted(std::string_view token, const unsigned char* salt) {
  // The salt comes before the token in the hashed input. This order is part of the stored format:
  // changing it would make every existing digest fail.
  std::string input(reinterpret_cast<const char*>(salt), kSaltBytes);
  input += token;
  Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return digest;
}

Digest Stretched(std::string_view token, const unsigned char* salt, int iterations) {
  Digest digest{};
  if (PKCS5_PBKDF2_HMAC(token.data(), static_cast<int>(token.size()), salt, kSaltBytes, iterations,
                        EVP_sha256(), kDigestBytes, digest.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return digest;
}

// Splits "a$b$..." into exactly N fields.
template <std::size_t N>
bool Split(std::string_view text, std::array<std::string_view, N>& fields) {
  // Cuts off the first N - 1 fields; what is left is the last one and must hold no further '$'.
  // With N = 3, "a$b$c" passes while "a$b" and "a$b$c$d" fail.
  for (std::size_t i = 0; i + 1 < N; ++i) {
    const std::size_t dollar = text.find('$');
    if (dollar == std::string_view::npos) return false;
    fields[i] = text.substr(0, dollar);
    text.remove_prefix(dollar + 1);
  }
  fields[N - 1] = text;
  return text.find('$') == std::string_view::npos;
}

bool Matches(const Digest& derived, std::string_view storedHex) {
  Digest stored{};
  if (!FromHex(storedHex, stored.data(), stored.size())) return false;
  // The comparison takes the same time wherever the first difference lies, so timing does not tell
  // how much of a digest was right.
  return CRYPTO_memcmp(derived.data(), stored.data(), stored.size()) == 0;
}

bool VerifyStretched(std::string_view token, std::string_view digest) {
  std::array<std::string_view, 4> fields;
  if (!Split(digest, fields) || fields[0] != kStretchedScheme) return false;
  int iterations = 0;
  const auto [end, error] =
      std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), iterations);
  // The count comes from the stored text, so it is held to 1 to kMaxIterations before any work is
  // done with it.
  if (error != std::errc() || end != fields[1].data() + fields[1].size() || iterations < 1 ||
      iterations > kMaxIterations) {
    return false;
  }
  unsigned char salt[kSaltBytes];
  // The digest's length is checked before the costly derivation, so a truncated record is turned
  // away cheaply.
  if (!FromHex(fields[2], salt, sizeof salt) || fields[3].size() != 2 * kDigestBytes) return false;
  return Matches(Stretched(token, salt, iterations), fields[3]);
}

}  // namespace

bool IsValidToken(std::string_view token) {
  if (token.size() != kTokenLength) return false;
  for (const char c : token) {
    // Capital hex digits are refused, so a token has only one accepted spelling.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string HashToken(std::string_view token) {
  unsigned char salt[kSaltBytes];
  // A new salt on each call gives the same token a different text every time; stored digests can
  // be checked only through VerifyToken, not by comparing two results of this method.
  if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("no random bytes for a salt");
  const Digest digest = Salted(token, salt);
  // The result is always 104 characters: 6 for the scheme, 32 for the salt, 64 for the digest and
  // two '$'.
  std::string out(kScheme);
  out += '$';
  out += Hex(salt, sizeof salt);
  out += '$';
  out += Hex(digest.data(), digest.size());
  return out;
}

bool VerifyToken(std::string_view token, std::string_view digest) {
  // The stretched form has four fields, so it must be told apart before the split into three.
  if (IsStretchedDigest(digest)) return VerifyStretched(token, digest);
  std::array<std::string_view, 3> fields;
  if (!Split(digest, fields) || fields[0] != kScheme) return false;
  unsigned char salt[kSaltBytes];
  if (!FromHex(fields[1], salt, sizeof salt)) return false;
  return Matches(Salted(token, salt), fields[2]);
}

bool IsStretchedDigest(std::string_view digest) {
  // Asking for the '$' as well keeps a longer scheme name that merely begins the same way from
  // matching.
  return digest.starts_with(kStretchedScheme) &&
         digest.substr(kStretchedScheme.size()).starts_with('$');
}

}  // namespace pp
