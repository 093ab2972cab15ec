/*
 * Turns parsed form fields into store calls and plain-text answers. The field helpers throw on bad
 * input, and the two answer wrappers, or the handlers in PreparePost, turn those exceptions and
 * storage errors into status codes. A post takes two steps: PreparePost checks the form and notes
 * the digest it expects, then the store commits under that condition. If the digest changed in
 * between, the check starts over, up to kPostAttempts times, and ClaimTransfer loops the same way.
 */
#include "server/score_protocol.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "server/input_rules.h"
#include "server/server_log.h"
#include "server/shared_ranks.h"
#include "server/transfer_code.h"

namespace pp {
namespace {

constexpr const char* kNull = "null";

// A refused request; its message is the answer text.
struct Refusal {
  std::string message;
};

// Null means the field was not sent, while an empty field gives a pointer to an empty string. The
// pointer refers into `form` and must not outlive it.
const std::string* Field(const FormFields& form, const char* name) {
  const auto it = form.find(name);
  return it == form.end() ? nullptr : &it->second;
}

const std::string& RequireField(const FormFields& form, const char* name) {
  const std::string* value = Field(form, name);
  if (!value) throw Refusal{std::string("missing field ") + name};
  return *value;
}

int32_t RequireInt(const FormFields& form, const char* name) {
  const auto value = ParseInt32(RequireField(form, name));
  if (!value) throw Refusal{std::string("field ") + name + " is not a 32-bit integer"};
  return *value;
}

// Only an absent field counts as no value. One that is sent but malformed, such as "minScore=abc",
// is still refused.
std::optional<int32_t> OptionalInt(const FormFields& form, const char* name) {
  if (!Field(form, name)) return std::nullopt;
  return RequireInt(form, name);
}

std::string RequireDeviceId(const FormFields& form) {
  const std::string& id = RequireField(form, "idDevice");
  if (!IsValidDeviceId(id)) {
    throw Refusal{"field idDevice must be 1 to " + std::to_string(kMaxDeviceIdLength) +
                  " characters of A-Z a-z 0-9 _ -"};
  }
  return id;
}

// A post whose token does not match its device's.
struct WrongToken {};

// For handlers that return just the body of a 200. WrongToken is not caught here, so a handler
// that checks tokens must go through AnswerOwned.
template <typename Handler>
ProtocolAnswer Answer(Handler&& handler) {
  try {
    return {200, handler()};
  } catch (const Refusal& refusal) {
    return {400, "Error: " + refusal.message};
  } catch (const StoreError& error) {
    return ScoreProtocol::StorageFailed(error);
  }
}

// The answer `handler` makes, or the refusal its exception stands for (a wrong token: 403).
template <typename Handler>
ProtocolAnswer AnswerOwned(Handler&& handler) {
  try {
    return handler();
  } catch (const Refusal& refusal) {
    return {400, "Error: " + refusal.message};
  } catch (const WrongToken&) {
    return {403, "Error: token"};
  } catch (const StoreError& error) {
    return ScoreProtocol::StorageFailed(error);
  }
}

// The token sent with a post; empty when there is none (an empty field counts as none).
std::string OptionalToken(const FormFields& form) {
  const std::string* token = Field(form, "token");
  if (!token || token->empty()) return {};
  if (!IsValidToken(*token)) {
    throw Refusal{"field token must be " + std::to_string(kTokenLength) +
                  " lowercase hex characters"};
  }
  return *token;
}

// A full disk fails every request that writes, thousands a second: one line a second at most,
// with the number of failures it stands for.
void LogStorageError(const StoreError& error) {
  using Clock = std::chrono::steady_clock;
  // The statics are shared by all threads that report a failure, so the mutex guards the time and
  // the count together.
  static std::mutex mutex;
  static Clock::time_point quietUntil;
  static uint64_t unlogged = 0;
  std::lock_guard lock(mutex);
  const auto now = Clock::now();
  if (now < quietUntil) {
    ++unlogged;
    return;
  }
  if (unlogged > 0) {
    // With failures at 0, 0.3, 0.6 and 1.2 seconds, the first is logged, the next two are counted
    // and the last is logged with "2 more". Counted failures stay unreported until another failure
    // comes after the quiet second.
    Log(LogLevel::kError, "storage error: %s (and %llu more since the last such line)",
        error.what(), static_cast<unsigned long long>(unlogged));
  } else {
    Log(LogLevel::kError, "storage error: %s", error.what());
  }
  unlogged = 0;
  quietUntil = now + std::chrono::seconds(1);
}

}  // namespace

ProtocolAnswer ScoreProtocol::Posted() {
  return {200, "Done"};
}

ProtocolAnswer ScoreProtocol::StorageFailed(const StoreError& error) {
  LogStorageError(error);
  return {503, "Error: storage unavailable"};
}

// Answered as 503 rather than 400 because the request itself was well formed and may succeed when
// sent again.
ProtocolAnswer ScoreProtocol::Conflicted() {
  return {503, "Error: storage busy"};
}

std::variant<ProtocolAnswer, GuardedPost, ScoreProtocol::SlowCheck> ScoreProtocol::PreparePost(
    const FormFields& form, int attempt, bool slowChecks) {
  GuardedPost post;
  try {
    ScoreEntry& entry = post.entry;
    entry.idDevice = RequireDeviceId(form);
    entry.name = SanitizeName(RequireField(form, "name"));
    entry.score = RequireInt(form, "score");
    entry.weapon = RequireInt(form, "weapon");
    entry.indexAvatar = RequireInt(form, "indexAvatar");
    if (entry.score < 0) throw Refusal{"field score must not be negative"};
    const std::string token = OptionalToken(form);
    // Without a token the post expects a device without one; the commit finds out if it has one,
    // and the next attempt reads the digest to refuse it.
    if (token.empty() && attempt == 0) return post;
    // The digest read here travels with the post as the condition of its commit, so a change made
    // after this check cannot slip past it.
    post.expectedDigest = store_.TokenDigest(entry.idDevice);
    // The ban is a marker kept in place of a digest, so it has to be recognised before the value
    // is treated as one below.
    if (post.expectedDigest == kBannedDigest) return ProtocolAnswer{403, "Error: banned"};
    // Returns before the counter is raised, so a check that the caller repeats with `slowChecks`
    // is counted once. A post without a token needs no hashing and goes on to its refusal.
    if (!slowChecks && !token.empty() && IsStretchedDigest(post.expectedDigest)) return SlowCheck{};
    if (!token.empty()) tokenChecks_.fetch_add(1, std::memory_order_relaxed);
    if (post.expectedDigest.empty()) {
      // Stored only when the post creates the entry (see GuardedPost).
      if (!token.empty()) post.newDigest = HashToken(token);
    } else if (token.empty() || !VerifyToken(token, post.expectedDigest)) {
      // Once a device has a digest, a post without a token is refused just like one with the wrong
      // token.
      throw WrongToken{};
    } else if (IsStretchedDigest(post.expectedDigest)) {
      // The token has just been verified, so its new digest can take the place of the stretched
      // one when the post commits.
      post.newDigest = HashToken(token);
    }
    return post;
  } catch (const Refusal& refusal) {
    return ProtocolAnswer{400, "Error: " + refusal.message};
  } catch (const WrongToken&) {
    return ProtocolAnswer{403, "Error: token"};
  } catch (const StoreError& error) {
    return StorageFailed(error);
  }
}

ProtocolAnswer ScoreProtocol::PostScore(const FormFields& form) {
  for (int attempt = 0; attempt < kPostAttempts; ++attempt) {
    // A post without a token for a device that has one passes attempt 0 without a digest being
    // read, and its commit is turned down. Attempt 1 then reads the digest and answers 403.
    auto prepared = PreparePost(form, attempt);
    if (auto* answer = std::get_if<ProtocolAnswer>(&prepared)) return *answer;
    try {
      if (store_.PostGuarded({&std::get<GuardedPost>(prepared), 1}).at(0)) return Posted();
    } catch (const StoreError& error) {
      // A storage error ends the post at once; only a changed digest is worth another attempt.
      return StorageFailed(error);
    }
  }
  return Conflicted();
}

ProtocolAnswer ScoreProtocol::TransferCode(const FormFields& form) {
  return AnswerOwned([&]() -> ProtocolAnswer {
    const std::string id = RequireDeviceId(form);
    const std::string token = OptionalToken(form);
    if (token.empty()) throw Refusal{"missing field token"};
    const std::string digest = store_.TokenDigest(id);
    // An empty digest covers both an unknown device and an entry without a token, so the answer
    // does not tell them apart.
    if (digest.empty() || !VerifyToken(token, digest)) throw WrongToken{};
    const std::string code = MakeTransferCode();
    const auto expires = std::chrono::system_clock::now() + kTransferValidity;
    const int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(expires.time_since_epoch()).count();
    // The store gets only the hash of the code, so the code itself appears nowhere but in this
    // answer. The verified digest goes along to catch a change since the check, which is answered
    // as a conflict without a retry.
    if (!store_.StoreTransferCode(HashTransferCode(code), id, digest, micros)) return Conflicted();
    // The store keeps microseconds and the client gets whole seconds, rounded down, so the client
    // is not told a later expiry than the stored one.
    return {200, code + ';' + std::to_string(micros / 1000000)};
  });
}

ProtocolAnswer ScoreProtocol::ClaimTransfer(const FormFields& form) {
  return AnswerOwned([&]() -> ProtocolAnswer {
    const auto code = NormalizeTransferCode(RequireField(form, "code"));
    const std::string id = RequireDeviceId(form);
    const std::string token = OptionalToken(form);
    if (token.empty()) throw Refusal{"missing field token"};
    // A malformed code gets the same answer as an unknown one, and only after the other fields
    // have been checked.
    if (!code) return {403, "Error: code"};
    for (int attempt = 0; attempt < kPostAttempts; ++attempt) {
      // Read anew on each attempt, because kChanged means the digest checked in the last round no
      // longer holds. A device without a digest may bring any well-formed token, whose digest is
      // passed to the claim.
      const std::string own = store_.TokenDigest(id);
      if (!own.empty() && !VerifyToken(token, own)) throw WrongToken{};
      const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
      switch (store_.ClaimTransfer(HashTransferCode(*code), id, own, HashToken(token), now)) {
        case TransferOutcome::kMoved:
          return Posted();
        case TransferOutcome::kNoSuchCode:
          return {403, "Error: code"};
        case TransferOutcome::kChanged:
          // Leaves the switch, not the loop, so the next attempt begins.
          break;
      }
    }
    return Conflicted();
  });
}

ProtocolAnswer ScoreProtocol::GetScore(const FormFields& form) {
  return Answer([&] {
    // A limit of 5000 becomes 1000. A limit of 0 or less gives "null", but only after the range
    // fields are parsed, so a malformed range is refused either way.
    const int32_t limit = std::min(RequireInt(form, "limit"), kMaxListRows);
    const ScoreRange range{OptionalInt(form, "minScore"), OptionalInt(form, "maxScore")};
    if (limit <= 0) return std::string(kNull);
    const auto entries = store_.List(range, limit);
    if (entries.empty()) return std::string(kNull);
    // The first row leads its tie group (the range starts at a score), so its rank is also its
    // position in the full list.
    const int64_t first = store_.CountAbove(entries[0].score) + 1;
    // With 4 entries above the first row's score, `first` is 5 and serves as both its rank and its
    // position.
    const std::vector<int64_t> ranks = SharedRanks(entries, first, first);
    std::string body;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ScoreEntry& e = entries[i];
      body += std::to_string(ranks[i]) + ';' + e.name + ';' + std::to_string(e.score) + ';' +
              std::to_string(e.weapon) + ';' + std::to_string(e.indexAvatar) + ';' + e.idDevice +
              '\n';
    }
    return body;
  });
}

ProtocolAnswer ScoreProtocol::GetMyScore(const FormFields& form) {
  return Answer([&] {
    const auto found = store_.Find(RequireDeviceId(form));
    // An unknown device is a normal 200 answer, not an error.
    if (!found) return std::string(kNull);
    const ScoreEntry& e = found->entry;
    return e.idDevice + ';' + e.name + ';' + std::to_string(e.score) + ';' +
           std::to_string(found->rank) + ';' + std::to_string(e.indexAvatar) + '\n';
  });
}

}  // namespace pp
