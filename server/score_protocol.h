#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

#include "server/device_token.h"
#include "server/form_parser.h"
#include "server/score_store.h"

namespace pp {

struct ProtocolAnswer {
  int status = 200;
  std::string body;
};

// The three form endpoints of the score server, independent of HTTP. Answers are plain text:
// rows end with LF, fields are separated by ";", and an empty result is "null". A refused request
// gets status 400 with a one-line reason, a post without its device's token 403 "Error: token",
// a post for a banned device 403 "Error: banned",
// a storage failure 503. None is ever "Done".
//
// Device tokens (trust on first use): the first post of a device that carries a "token" stores
// its digest; from then on a post for that device is stored only with the same token. A device
// that never sent one posts without.
class ScoreProtocol {
 public:
  // Rows a single list answer may hold, whatever "limit" asks for.
  static constexpr int32_t kMaxListRows = 1000;
  // Attempts of a post whose device's digest changed between its check and its commit.
  static constexpr int kPostAttempts = 3;

  explicit ScoreProtocol(ScoreStore& store) : store_(store) {}

  // "idDevice", "name", "score", "weapon", "indexAvatar", optional "token" -> "Done" once
  // committed.
  ProtocolAnswer PostScore(const FormFields& form);
  // A post whose device keeps a stretched digest of an earlier version: checking it takes a
  // PBKDF2, which the caller may want to run elsewhere (PreparePost with `slowChecks`).
  struct SlowCheck {};
  // The checks of PostScore: the refusal to answer, or the post to store. `attempt` counts from
  // 0; a later attempt reads the stored digest again. Without `slowChecks` a stretched digest is
  // not checked but answered SlowCheck.
  std::variant<ProtocolAnswer, GuardedPost, SlowCheck> PreparePost(const FormFields& form,
                                                                   int attempt,
                                                                   bool slowChecks = true);
  // "Done", for a post that committed.
  static ProtocolAnswer Posted();
  // 503 for a storage failure, which is logged.
  static ProtocolAnswer StorageFailed(const StoreError& error);
  // 503 for a post whose device's digest changed under it on every attempt.
  static ProtocolAnswer Conflicted();

  // "limit", optional "minScore" (inclusive), "maxScore" (exclusive) -> rows
  // "position;name;score;weapon;indexAvatar;idDevice", best first.
  ProtocolAnswer GetScore(const FormFields& form);
  // "idDevice" -> one row "idDevice;name;score;rank;indexAvatar".
  ProtocolAnswer GetMyScore(const FormFields& form);

  // How long a transfer code may be claimed.
  static constexpr std::chrono::hours kTransferValidity{24};
  // "idDevice", "token" of an entry that has a token -> "CODE;EXPIRES" (Unix seconds): a new
  // one-time code for the entry, replacing its earlier ones. 403 "Error: token" for a wrong
  // token, an entry without one, or no entry.
  ProtocolAnswer TransferCode(const FormFields& form);
  // "code", and the new device's "idDevice" and "token" -> "Done" once the code's entry belongs
  // to the new device (its own entry, if any, is replaced). 403 "Error: code" for a code that is
  // unknown, used or expired; 403 "Error: token" when the new device's entry has another token.
  ProtocolAnswer ClaimTransfer(const FormFields& form);

  // Token digests computed so far: checks of a sent token and digests of first tokens.
  uint64_t TokenChecks() const { return tokenChecks_.load(std::memory_order_relaxed); }

 private:
  ScoreStore& store_;
  std::atomic<uint64_t> tokenChecks_{0};
};

}  // namespace pp
