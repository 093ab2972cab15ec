#pragma once
// Moving the player's entry to another device with a one-time code from the score server. On
// the old device the entry is posted (so it holds the latest level) and a code is asked for with
// the device's secret; on the new device the code is claimed with this device's identifier and
// secret, and the server moves the old entry to this device: this device keeps its own
// identifier and secret, and the entry's name and level are read back and taken over. Each
// routine calls its callback exactly once when it runs to its end, never when its owner is
// disabled or destroyed first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/routine.h"
#include "ranking/answer_wait.h"
#include "ranking/score_rows.h"

namespace pp {

class HttpRequest;

// Why a transfer request did not do what it asked.
enum class TransferFailure {
  kNone,
  kNoToken,      // this run has no device secret, so it can prove nothing
  kUnreachable,  // no answer: no connection, or the server is down
  kRefused,      // 403: a wrong, used or expired code, or an entry this device cannot prove
  kTooMany,      // 429: too many tries for now
  kBusy,         // 503: the server cannot store anything right now
  kUnexpected,   // another status, or an answer that does not read
};

// What a finished transfer request tells: its failure from the status and the transport.
TransferFailure FailureOf(const HttpRequest& request);

// The answer to a code request: "CODE;EXPIRES", EXPIRES in Unix seconds.
struct TransferCode {
  std::string code;
  int64_t expires = 0;
  bool operator==(const TransferCode&) const = default;
};
std::optional<TransferCode> ParseTransferCode(std::string_view answer);

// The code as shown: two groups of five with a dash between ("ACDEF-34679").
std::string GroupedTransferCode(std::string_view code);
// The expiry as shown: "YYYY-MM-DD HH:MM UTC".
std::string TransferExpiryText(int64_t unixSeconds);
// What the player is typing, kept to the code's letters (upper case) and its dashes or spaces.
std::string TypedTransferCode(std::string_view typed);
// Whether typed text holds a whole code: its 10 letters, whatever dashes or spaces between.
bool IsWholeTransferCode(std::string_view typed);

struct CodeOutcome {
  TransferFailure failure = TransferFailure::kNone;
  TransferCode code;
};
// Posts the entry to `postLink`, then asks `codeLink` for a code.
Routine AskTransferCodeRoutine(std::string postLink, std::string codeLink, RequestTiming timing,
                               std::function<void(CodeOutcome)> done);

struct ClaimOutcome {
  TransferFailure failure = TransferFailure::kNone;
  // The entry as it now stands for this device; nothing when it could not be read back yet
  // (then the next post reads it first, see claimed_entry.h).
  std::optional<MyScoreRow> entry;
};
// Claims the entry of `code` at `claimLink` for this device, then reads it at `myScoreLink` and
// takes it over.
Routine ClaimTransferRoutine(std::string claimLink, std::string myScoreLink, std::string code,
                             RequestTiming timing, std::function<void(ClaimOutcome)> done);

}  // namespace pp
