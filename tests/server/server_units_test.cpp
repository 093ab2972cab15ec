// The server's small parts on their own: the form parser, device tokens (also as posts check them)
// and the post rate limit.
#include <gtest/gtest.h>

#include <chrono>

#include "server/device_token.h"
#include "server/form_parser.h"
#include "server/post_rate_limit.h"
#include "server/score_protocol.h"
#include "server/store_factory.h"

namespace pp {
namespace {

// Drives each part directly, without a server process or real waiting. The parser cases compare
// the collected fields as a list of pairs, which Pairs copies in the container's own order so that
// repeated names and their order show in one comparison. The token cases check a digest first as
// text and then through a store held in memory, where accepted and refused posts follow one
// another on the same device. The rate limit is handed its clock readings as arguments, so an
// hour's pause costs nothing.
std::vector<std::pair<std::string, std::string>> Pairs(const FormFields& fields) {
  return {fields.begin(), fields.end()};
}

TEST(FormParser, DecodesUrlEncodedFieldsInOrder) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> fields;
  };
  // The pairs come out sorted by name, not in the order of the text: flag stands first in the
  // third text but last in its list, while the two values of a keep their order of arrival. A name
  // without '=' gets an empty value, a field with an empty name is dropped, and a percent sign
  // without two hex digits stays as written. Only the first '=' splits, so "e==q" gives "=q". The
  // explicit length 2 keeps the NUL byte, at which a plain literal would end.
  const std::vector<Case> cases = {
      {"a=1&b=x+y%21", {{"a", "1"}, {"b", "x y!"}}},
      {"a=1&a=2", {{"a", "1"}, {"a", "2"}}},
      {"flag&=lost&c=%zz&d=%4", {{"c", "%zz"}, {"d", "%4"}, {"flag", ""}}},
      {"e==q&n=%00x", {{"e", "=q"}, {"n", std::string("\0x", 2)}}},
      {"&&", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    FormFields fields;
    ParseUrlEncoded(c.text, fields);
    EXPECT_EQ(Pairs(fields), c.fields) << c.text;
  }
}

TEST(FormParser, ReadsMultipartPartsAndRefusesBrokenBodies) {
  // The text before the first boundary is skipped and header names match in any case. The CRLF
  // between line1 and line2 belongs to the value because no boundary follows it; the one before
  // "--XyZ--" belongs to the boundary and is cut.
  const std::string body =
      "preamble\r\n--XyZ\r\nContent-Disposition: form-data; name=\"idDevice\"\r\n\r\nabc\r\n"
      "--XyZ\r\ncontent-disposition: form-data; name=\"name\"; filename=\"a;b\"\r\n"
      "Content-Type: text/plain\r\n\r\nline1\r\nline2\r\n--XyZ--\r\n";
  // A field already present stays, and the body's field of the same name is added after it.
  FormFields fields = {{"name", "from query"}};
  ASSERT_TRUE(ParseFormBody("multipart/form-data; boundary=\"XyZ\"", body, fields));
  EXPECT_EQ(Pairs(fields),
            (std::vector<std::pair<std::string, std::string>>{
                {"idDevice", "abc"}, {"name", "from query"}, {"name", "line1\r\nline2"}}));
  // In turn: a part with no closing boundary, headers with no blank line after them, no boundary
  // at all, and a boundary running on into other text. The first has a readable field, yet the
  // result must stay empty: a refused body leaves no partial fields.
  for (const std::string& broken :
       {std::string("--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nno end"),
        std::string("--XyZ\r\nContent-Disposition: form-data; name=\"a\""), std::string("nothing"),
        std::string("--XyZjunk")}) {
    FormFields none;
    EXPECT_FALSE(ParseMultipart("multipart/form-data; boundary=XyZ", broken, none)) << broken;
    EXPECT_TRUE(none.empty());
  }
  FormFields none;
  EXPECT_FALSE(ParseMultipart("multipart/form-data", body, none));
  // A content type that is no form is accepted and adds nothing, unlike a multipart type without
  // its boundary, which is refused.
  EXPECT_TRUE(ParseFormBody("text/plain", "a=1", none));
  EXPECT_TRUE(none.empty());
}

TEST(DeviceToken, OnlyTheSameTokenMatchesItsSaltedDigest) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  const std::string digest = HashToken(token);
  EXPECT_TRUE(digest.starts_with("sha256$")) << digest;
  // "sha256$" is 7 characters, the 16-byte salt 32 hex digits, the separator 1 and the 32-byte
  // hash 64, 104 in all.
  EXPECT_EQ(digest.size(), 7 + 32 + 1 + 64) << digest;
  EXPECT_EQ(digest.find(token), std::string::npos);
  EXPECT_TRUE(VerifyToken(token, digest));
  EXPECT_FALSE(IsStretchedDigest(digest));
  EXPECT_FALSE(VerifyToken("0123456789abcdef0123456789abcdee", digest));
  EXPECT_NE(HashToken(token), digest) << "every digest has its own salt";
  // SHA-256 of the salt's bytes, then the token's text, worked out by another tool.
  EXPECT_TRUE(VerifyToken(token,
                          "sha256$000102030405060708090a0b0c0d0e0f$"
                          "52ae296f00c0732df6a5a796624f2432982dc82734baa1f0e2f772b6f318cfd9"));
  // A digest stored by the earlier, stretched form: PBKDF2-HMAC-SHA256, 1000 iterations.
  const std::string stretched =
      "pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
      "dfec92a21bfaeba17168fd41cdf270f1725f8ef68ab234b3793b13e4ddbf8016";
  EXPECT_TRUE(VerifyToken(token, stretched));
  EXPECT_TRUE(IsStretchedDigest(stretched));
  EXPECT_FALSE(VerifyToken("0123456789abcdef0123456789abcdee", stretched));
  // "pbkdf2-sha256$" is 14 characters and "1000" 4 more, so substr(18) starts at the '$' after the
  // iteration count. The two texts built from it differ from the valid digest only in that count:
  // 0, and a number too large for 32 bits.
  for (const std::string& bad :
       {std::string(), std::string("sha256$00$11"), digest.substr(0, digest.size() - 1),
        "sha1" + digest.substr(6), digest + "$", "sha256$" + digest,
        std::string("pbkdf2-sha256$50$00$11"), stretched.substr(0, stretched.size() - 1),
        "pbkdf2-sha256$0" + stretched.substr(18),
        "pbkdf2-sha256$99999999999" + stretched.substr(18), stretched + "$"}) {
    EXPECT_FALSE(VerifyToken(token, bad)) << bad;
  }
  EXPECT_TRUE(IsValidToken(token));
  for (const char* bad :
       {"", "0123456789ABCDEF0123456789abcdef", "0123456789abcdef0123456789abcde",
        "0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdeg"}) {
    EXPECT_FALSE(IsValidToken(bad)) << bad;
  }
}

TEST(DeviceToken, AStretchedDigestIsReplacedOnTheNextAcceptedPost) {
  const auto store = OpenScoreStore("sqlite::memory:", ".", SqliteSync::kNormal);
  const std::string token = "0123456789abcdef0123456789abcdef";
  const std::string stretched =
      "pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
      "dfec92a21bfaeba17168fd41cdf270f1725f8ef68ab234b3793b13e4ddbf8016";
  // The old form is put in place through the store itself, since HashToken makes only the sha256
  // form.
  ASSERT_EQ(store->PostGuarded(std::vector<GuardedPost>{{{"dev", "N", 1, 0, 1}, "", stretched}}),
            std::vector<bool>{true});
  ScoreProtocol protocol(*store);
  const auto post = [&](const std::string& with, int score) {
    return protocol.PostScore({{"idDevice", "dev"},
                               {"name", "N"},
                               {"score", std::to_string(score)},
                               {"weapon", "0"},
                               {"indexAvatar", "1"},
                               {"token", with}});
  };
  EXPECT_EQ(post("ffffffffffffffffffffffffffffffff", 2).status, 403);
  EXPECT_EQ(store->TokenDigest("dev"), stretched) << "a refused post replaces nothing";
  EXPECT_EQ(post(token, 3).body, "Done");
  const std::string replaced = store->TokenDigest("dev");
  EXPECT_TRUE(replaced.starts_with("sha256$")) << replaced;
  EXPECT_TRUE(VerifyToken(token, replaced));
  EXPECT_EQ(post(token, 4).body, "Done");
  // Each HashToken call draws a new salt, so even a needless second replacement would show here as
  // a different text.
  EXPECT_EQ(store->TokenDigest("dev"), replaced) << "a current digest is kept";
  EXPECT_EQ(post("ffffffffffffffffffffffffffffffff", 5).status, 403);
  // The last accepted post carried 4 and the refused one after it 5, so a refusal leaves the score
  // alone too.
  EXPECT_EQ(store->Find("dev")->entry.score, 4);
}

TEST(PostRateLimit, AllowsABurstThenTheRatePerClient) {
  using namespace std::chrono_literals;
  // At 10 a second one post comes back every 100 ms, on top of a burst of 5. After 50 ms only half
  // of one is there, so the post is refused; that refusal must not cost the half, or the post at
  // 100 ms would fail.
  PostRateLimit limit(10, 5);
  const auto t0 = PostRateLimit::Clock::time_point{} + 1h;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limit.Allow("a", t0)) << i;
  EXPECT_FALSE(limit.Allow("a", t0));
  EXPECT_TRUE(limit.Allow("b", t0)) << "clients have buckets of their own";
  EXPECT_FALSE(limit.Allow("a", t0 + 50ms));
  EXPECT_TRUE(limit.Allow("a", t0 + 100ms));
  EXPECT_FALSE(limit.Allow("a", t0 + 100ms));
  // A long pause refills up to the burst, no further.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limit.Allow("a", t0 + 1h)) << i;
  EXPECT_FALSE(limit.Allow("a", t0 + 1h));

  // A rate of 0 switches the limit off, whatever the burst: 1000 posts pass at one and the same
  // instant.
  PostRateLimit off(0, 1);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.Allow("a", t0));
}

TEST(PostRateLimit, KeepsBoundedStateAndStillLimitsABusyClient) {
  using namespace std::chrono_literals;
  PostRateLimit limit(1, 2, 64);
  const auto t0 = PostRateLimit::Clock::time_point{} + 1h;
  ASSERT_TRUE(limit.Allow("busy", t0));
  ASSERT_TRUE(limit.Allow("busy", t0));
  // Thousands of other clients, each spending part of its bucket, cannot push "busy" out while
  // it is more recent than half of them.
  for (int i = 0; i < 5000; ++i) limit.Allow(std::string("c").append(std::to_string(i)), t0 - 1ms);
  // Both posts of the burst were spent at t0. Had the bucket been dropped to make room, a new one
  // would start full and let this post through.
  EXPECT_FALSE(limit.Allow("busy", t0));
}

}  // namespace
}  // namespace pp
