/*
 * Drives the box that moves a player's entry between devices. One object serves two modes: moving
 * asks the server for a code to show, claiming sends a code typed in by the player. Open sets the
 * mode and stops whatever ran before, a routine then talks to the server, and its callback ends in
 * ShowCode, ShowClaimed or ShowFailure. These set the screen through Show, and mode_ decides how a
 * refusal is worded and which controls remain for another try.
 */
#include "ranking/device_transfer.h"

#include <string_view>
#include <utility>

#include "platform/core/class_builder.h"
#include "platform/core/input.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ranking/lead_board.h"
#include "state/modules.h"
#include "state/score_endpoints.h"

namespace pp {
namespace {

// `text` with every "{name}" replaced by `value`.
std::string Filled(std::string text, std::string_view name, const std::string& value) {
  // Appended: g++ 12 takes "{" + std::string(name) for an overlapping copy at -O3.
  const std::string mark = std::string("{").append(name).append("}");
  size_t at = text.find(mark);
  while (at != std::string::npos) {
    text.replace(at, mark.size(), value);
    // The search goes on behind the inserted value, so a value that itself contains the mark, such
    // as a player named "{name}", is not expanded again and the loop ends.
    at = text.find(mark, at + value.size());
  }
  return text;
}

}  // namespace

PP_DEFINE_COMPONENT(DeviceTransfer)

void DeviceTransfer::Describe(ClassBuilder<DeviceTransfer>& c) {
  c.Field("title", &DeviceTransfer::title);
  c.Field("message", &DeviceTransfer::message);
  c.Field("codeText", &DeviceTransfer::codeText);
  c.Field("codeInput", &DeviceTransfer::codeInput);
  c.Field("butClaim", &DeviceTransfer::butClaim);
  c.Field("butRetry", &DeviceTransfer::butRetry);
  c.Field("board", &DeviceTransfer::board);
  c.Field("titleMove", &DeviceTransfer::titleMove);
  c.Field("titleClaim", &DeviceTransfer::titleClaim);
  c.Field("textAsking", &DeviceTransfer::textAsking);
  c.Field("textCode", &DeviceTransfer::textCode);
  c.Field("textEnter", &DeviceTransfer::textEnter);
  c.Field("textClaiming", &DeviceTransfer::textClaiming);
  c.Field("textClaimed", &DeviceTransfer::textClaimed);
  c.Field("textClaimedUnread", &DeviceTransfer::textClaimedUnread);
  c.Field("textShort", &DeviceTransfer::textShort);
  c.Field("textNoToken", &DeviceTransfer::textNoToken);
  c.Field("textUnreachable", &DeviceTransfer::textUnreachable);
  c.Field("textMoveRefused", &DeviceTransfer::textMoveRefused);
  c.Field("textWrongCode", &DeviceTransfer::textWrongCode);
  c.Field("textTooMany", &DeviceTransfer::textTooMany);
  c.Field("textBusy", &DeviceTransfer::textBusy);
  c.Field("textUnexpected", &DeviceTransfer::textUnexpected);
  c.Op("ButtonMoveClick", &DeviceTransfer::ButtonMoveClick);
  c.Op("ButtonHaveCodeClick", &DeviceTransfer::ButtonHaveCodeClick);
  c.Op("ButtonClaimClick", &DeviceTransfer::ButtonClaimClick);
  c.Op("ButtonRetryClick", &DeviceTransfer::ButtonRetryClick);
  c.Op("ButtonBackClick", &DeviceTransfer::ButtonBackClick);
}

bool DeviceTransfer::AnyUp(const World& world) {
  return world.FindObjectOfType<DeviceTransfer>() != nullptr;
}

void DeviceTransfer::Update() {
  // Escape closes the box and ends this frame's work, so the code field is not touched after the
  // object is switched off.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Input::ConsumeBackKey();
    ButtonBackClick();
    return;
  }
  InputField* field = codeInput.get();
  if (!field || !field->gameObject()->activeInHierarchy()) return;
  const std::string kept = TypedTransferCode(field->text);
  // Written back only when the filter changed something, so ordinary typing does not reset the
  // field every frame.
  if (kept != field->text) field->SetText(kept);
}

void DeviceTransfer::ButtonMoveClick() {
  Open(Mode::kMove);
  AskCode();
}

void DeviceTransfer::ButtonHaveCodeClick() {
  Open(Mode::kClaim);
  if (codeInput) {
    codeInput->SetText("");
    codeInput->isFocused = true;
    EventSystem::SetSelectedGameObject(codeInput->gameObject());
  }
  Show(textEnter, true, true, false);
}

void DeviceTransfer::ButtonClaimClick() {
  if (mode_ != Mode::kClaim) return;
  const std::string typed = codeInput ? codeInput->text : std::string();
  // An incomplete code is answered here without a request, and the field stays open so the player
  // can finish it.
  if (!IsWholeTransferCode(typed)) {
    Show(textShort, true, true, false);
    return;
  }
  Claim(typed);
}

void DeviceTransfer::ButtonRetryClick() {
  // Retry applies to asking for a code; a failed claim is repeated with the claim button, which
  // reads the field afresh.
  if (mode_ == Mode::kMove) AskCode();
}

void DeviceTransfer::ButtonBackClick() {
  // Stopping the routines keeps a late answer from changing the box after it was closed.
  StopAllCoroutines();
  gameObject()->SetActive(false);
}

void DeviceTransfer::Open(Mode mode) {
  mode_ = mode;
  // An answer to an earlier request must not land in the newly opened mode, where ShowFailure
  // would word it by the new mode_.
  StopAllCoroutines();
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  if (title) title->SetText(mode == Mode::kMove ? titleMove : titleClaim);
  if (codeText) codeText->SetText("");
  if (!message) LogMissing(*this, "message (the box's text)");
  if (mode == Mode::kClaim && !codeInput) LogMissing(*this, "codeInput (the code field)");
}

void DeviceTransfer::AskCode() {
  Show(textAsking, false, false, false);
  StartCoroutine(AskTransferCodeRoutine(
      Modules::linkPostScore, ScoreEndpoints::Beside(Modules::linkPostScore, "TransferCode.php"),
      SharedRequestTiming(), [this](const CodeOutcome& outcome) {
        if (outcome.failure == TransferFailure::kNone)
          ShowCode(outcome.code);
        else
          ShowFailure(outcome.failure);
      }));
}

void DeviceTransfer::Claim(const std::string& code) {
  // The field and both buttons are hidden while the answer is awaited, so the same code cannot be
  // sent twice from them.
  Show(textClaiming, false, false, false);
  StartCoroutine(ClaimTransferRoutine(
      ScoreEndpoints::Beside(Modules::linkPostScore, "ClaimTransfer.php"), Modules::linkGetMyScore,
      code, SharedRequestTiming(), [this](const ClaimOutcome& outcome) {
        if (outcome.failure == TransferFailure::kNone)
          ShowClaimed(outcome);
        else
          ShowFailure(outcome.failure);
      }));
}

// Each call sets the text and all three controls, so nothing from the previous state lingers;
// codeText is handled apart, by Open and ShowCode.
void DeviceTransfer::Show(const std::string& text, bool field, bool claim, bool retry) {
  if (message) message->SetText(text);
  if (codeInput) SetActive(codeInput->gameObject(), field);
  SetActive(butClaim.get(), claim);
  SetActive(butRetry.get(), retry);
}

void DeviceTransfer::ShowFailure(TransferFailure failure) {
  const bool claiming = mode_ == Mode::kClaim;
  const std::string* text = &textUnexpected;
  switch (failure) {
    case TransferFailure::kNone:
    case TransferFailure::kUnexpected:
      break;
    case TransferFailure::kNoToken:
      text = &textNoToken;
      break;
    case TransferFailure::kUnreachable:
      text = &textUnreachable;
      break;
    case TransferFailure::kRefused:
      // A refusal means a wrong code when claiming but a declined request when moving, hence two
      // texts.
      text = claiming ? &textWrongCode : &textMoveRefused;
      break;
    case TransferFailure::kTooMany:
      text = &textTooMany;
      break;
    case TransferFailure::kBusy:
      text = &textBusy;
      break;
  }
  // A claim goes on from its field, so the code can be mended before CLAIM sends it again.
  if (failure == TransferFailure::kNoToken)
    Show(*text, false, false, false);
  else
    Show(*text, claiming, claiming, !claiming);
}

void DeviceTransfer::ShowCode(const TransferCode& code) {
  if (codeText) codeText->SetText(GroupedTransferCode(code.code));
  Show(Filled(textCode, "expiry", TransferExpiryText(code.expires)), false, false, false);
}

void DeviceTransfer::ShowClaimed(const ClaimOutcome& outcome) {
  // The claim can succeed without its entry having been read back; then there is no name or level
  // to fill in and a fixed text is shown.
  if (outcome.entry) {
    Show(Filled(Filled(textClaimed, "name", outcome.entry->name), "level",
                std::to_string(outcome.entry->score)),
         false, false, false);
  } else {
    Show(textClaimedUnread, false, false, false);
  }
  // The board is refreshed in both cases, since the claim itself went through.
  if (LeadBoard* b = Required(*this, board.get(), "board (the LeadBoard to refresh)"))
    b->CallStart();
}

}  // namespace pp
