// Our SHA-256 against digests from an independent implementation, at the
// lengths where the padding takes one block or spills into a second.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/sha256.h"

namespace pp {
namespace {

TEST(WebSha256, MatchesKnownDigestsAcrossTheBlockBoundaries) {
  // SHA-256 appends a 0x80 byte and an 8-byte length, then zero-pads to whole 64-byte blocks. So
  // 55 + 9 = 64 just fills one block and 56 needs a second; 119 + 9 = 128 fills two and 120 needs
  // a third.
  const struct {
    size_t length;
    const char* hex;
  } cases[] = {
      {0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {3, "ae4b3280e56e2faf83f414a6e3dabe9d5fbe18976544c05fed121accb85b53fc"},
      {55, "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
      {56, "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
      {63, "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
      {64, "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
      {65, "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
      {119, "da18797ed7c3a777f0847f429724a2d8cd5138e6ed2895c3fa1a6d39d18f7ec6"},
      {120, "f52b23db1fbb6ded89ef42a23ce0c8922c45f25c50b568a93bf1c075420bbb7c"},
      {200, "1901da1c9f699b48f6b2636e65cbf73abf99d0441ef67f5c540a42f7051dec6f"},
      {1000, "4e4c294b331f7a2099a379bec34b9f9fc03dc46ab465d998f4d683da53487e6d"},
  };
  for (const auto& c : cases) {
    std::string message;  // bytes 0, 1, ... 250, 0, 1, ...
    // A period of 251 does not line up with 64-byte blocks, so the blocks of the 1000-byte message
    // differ and a repeated or skipped one would show. Bytes from 128 up, reached at length 200,
    // would expose sign extension of char.
    for (size_t i = 0; i < c.length; ++i) message += static_cast<char>(i % 251);
    EXPECT_EQ(Sha256Hex(message), c.hex) << c.length << " bytes";
  }
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The short form keeps the first 12 hex digits of the full digest behind the algorithm's name.
  EXPECT_EQ(SecretDigest(std::string_view("abc")), "sha256:ba7816bf8f01");
}

}  // namespace
}  // namespace pp
