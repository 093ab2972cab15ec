/*
 * Runs both sides of moving an entry between devices, and checks and formats the codes used for
 * it. Asking for a code posts the entry first and requests the code only if that succeeded;
 * claiming marks the claim, sends it, then reads the entry back and adopts it. Both routines need
 * a device token and report through one outcome, whose failure comes from FailureOf or from an
 * answer that does not parse.
 */
#include "ranking/transfer_requests.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <utility>

#include "platform/device/device.h"
#include "platform/device/device_token.h"
#include "platform/log/log.h"
#include "platform/net/http_request.h"
#include "ranking/claimed_entry.h"
#include "ranking/post_score.h"
#include "ranking/score_requests.h"
#include "ranking/server_request.h"

namespace pp {
namespace {

constexpr std::string_view kCodeLetters = "34679ACDEFGHJKMNPQRTUVWXY";
constexpr size_t kCodeLength = 10;

bool IsCodeLetter(char c) {
  return kCodeLetters.find(c) != std::string_view::npos;
}

// The request's failure, and a log line for the ones the player cannot mend by trying again.
TransferFailure Checked(const HttpRequest& request, std::string_view what) {
  const TransferFailure failure = FailureOf(request);
  if (failure == TransferFailure::kUnexpected)
    Log("transfer: " + std::string(what) + " answered status " + std::to_string(request.status()));
  return failure;
}

// Built outside the routines: g++ 12 miscompiles braced lists inside their bodies.
FormFields CodeFields() {
  return {{"idDevice", Device::deviceUniqueIdentifier()}, {"token", DeviceToken::Current()}};
}

// The code goes out exactly as passed in; dashes or spaces are not removed here.
FormFields ClaimFields(const std::string& code) {
  return {{"code", code},
          {"idDevice", Device::deviceUniqueIdentifier()},
          {"token", DeviceToken::Current()}};
}

}  // namespace

TransferFailure FailureOf(const HttpRequest& request) {
  switch (request.status()) {
    case 0:
      return TransferFailure::kUnreachable;
    case 200:
      // A 200 status can arrive and the transfer still break off, so the error text is checked
      // too.
      return request.error().empty() ? TransferFailure::kNone : TransferFailure::kUnreachable;
    case 403:
      return TransferFailure::kRefused;
    case 429:
      return TransferFailure::kTooMany;
    case 503:
      return TransferFailure::kBusy;
    default:
      return TransferFailure::kUnexpected;
  }
}

std::optional<TransferCode> ParseTransferCode(std::string_view answer) {
  const size_t semicolon = answer.find(';');
  // Also rejects an answer without a semicolon, since npos is not 10.
  if (semicolon != kCodeLength) return std::nullopt;
  TransferCode parsed{std::string(answer.substr(0, semicolon)), 0};
  for (char c : parsed.code)
    if (!IsCodeLetter(c)) return std::nullopt;
  const std::string_view expires = answer.substr(semicolon + 1);
  const auto [end, ec] =
      std::from_chars(expires.data(), expires.data() + expires.size(), parsed.expires);
  // The number must fill the rest of the answer: "ACDEF34679;1700000000" parses, but the same text
  // with a trailing line feed does not.
  if (ec != std::errc() || end != expires.data() + expires.size() || parsed.expires <= 0)
    return std::nullopt;
  return parsed;
}

std::string GroupedTransferCode(std::string_view code) {
  if (code.size() != kCodeLength) return std::string(code);
  return std::string(code.substr(0, 5)) + '-' + std::string(code.substr(5));
}

std::string TransferExpiryText(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  // gmtime_r fails when the year does not fit its field; a value of 0 gives "1970-01-01 00:00
  // UTC".
  if (!gmtime_r(&t, &utc)) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

std::string TypedTransferCode(std::string_view typed) {
  std::string kept;
  size_t letters = 0;
  for (char c : typed) {
    // The cast to unsigned char is required: toupper is undefined for negative char values, which
    // bytes of non-ASCII text can be.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Once ten letters are kept, everything after them is dropped, separators included:
    // "acdef-34679-x" becomes "ACDEF-34679".
    if (IsCodeLetter(upper) && letters < kCodeLength) {
      kept += upper;
      ++letters;
    } else if ((c == '-' || c == ' ') && letters < kCodeLength) {
      kept += c;
    }
  }
  return kept;
}

// Stricter than TypedTransferCode, which drops foreign characters: here one of them, or an
// eleventh letter, makes the result false. "acdef 34679" passes.
bool IsWholeTransferCode(std::string_view typed) {
  size_t letters = 0;
  for (char c : typed) {
    if (IsCodeLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))))
      ++letters;
    else if (c != '-' && c != ' ')
      return false;
  }
  return letters == kCodeLength;
}

Routine AskTransferCodeRoutine(std::string postLink, std::string codeLink, RequestTiming timing,
                               std::function<void(CodeOutcome)> done) {
  CodeOutcome outcome;
  // Without a token nothing is sent, not even the post.
  if (DeviceToken::Current().empty()) {
    outcome.failure = TransferFailure::kNoToken;
    if (done) done(std::move(outcome));
    co_return;
  }
  // The request is held in a variable because its status is read after the wait, which itself
  // returns only the answer text.
  const HttpRequestPtr post = SendForm(postLink, PostScoreFields());
  co_await AwaitAnswer(post, timing);
  outcome.failure = Checked(*post, "the post before a code");
  // A failed post ends the attempt with that failure, so no code is asked for an entry that may be
  // out of date.
  if (outcome.failure == TransferFailure::kNone) {
    const HttpRequestPtr ask = SendForm(codeLink, CodeFields());
    const std::string answer = co_await AwaitAnswer(ask, timing);
    outcome.failure = Checked(*ask, "the code request");
    if (outcome.failure == TransferFailure::kNone) {
      if (auto code = ParseTransferCode(answer)) {
        outcome.code = std::move(*code);
      } else {
        Log("transfer: the code request's answer does not read as CODE;EXPIRES");
        outcome.failure = TransferFailure::kUnexpected;
      }
    }
  }
  if (done) done(std::move(outcome));
}

Routine ClaimTransferRoutine(std::string claimLink, std::string myScoreLink, std::string code,
                             RequestTiming timing, std::function<void(ClaimOutcome)> done) {
  ClaimOutcome outcome;
  const std::string& token = DeviceToken::Current();
  if (token.empty()) {
    outcome.failure = TransferFailure::kNoToken;
  } else {
    // Marked before it is sent: the answer may never be seen (the box closed, the connection
    // lost) while the server has moved the entry.
    MarkClaimUnread();
    const HttpRequestPtr claim = SendForm(claimLink, ClaimFields(code));
    const std::string answer = co_await AwaitAnswer(claim, timing);
    outcome.failure = Checked(*claim, "the claim");
    // A 200 status alone is not success; any body other than exactly "Done" becomes kUnexpected
    // and takes the ForgetClaim branch below.
    if (outcome.failure == TransferFailure::kNone && answer != "Done") {
      Log("transfer: the claim's answer is not Done");
      outcome.failure = TransferFailure::kUnexpected;
    }
    if (outcome.failure == TransferFailure::kNone) {
      HttpRequestPtr read = SendForm(myScoreLink, MyScoreFields(Device::deviceUniqueIdentifier()));
      const std::string mine = co_await AwaitAnswer(std::move(read), timing);
      // If the entry cannot be read, failure stays kNone and entry stays empty: the claim itself
      // succeeded, and the mark set earlier is not cleared here.
      outcome.entry = ParseMyScore(mine);
      if (outcome.entry) AdoptClaimedEntry(*outcome.entry);
    } else if (outcome.failure != TransferFailure::kUnreachable) {
      // An unreachable result skips this and keeps the mark, because the claim may have taken
      // effect before the connection failed.
      ForgetClaim();  // the server answered and moved nothing
    }
  }
  if (done) done(std::move(outcome));
}

}  // namespace pp
