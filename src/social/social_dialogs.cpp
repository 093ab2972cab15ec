/*
 * Queues the network's questions and shows the front one in the scene's boxes until a button, the
 * back key or submit answers it. An answer takes the question off the queue, shows the next one
 * and only then runs the callback, so a callback may ask again. Notices stay outside the queue and
 * are hidden by a timer.
 */
#include "social/social_dialogs.h"

#include "platform/components/engine_services.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace pp {

namespace {

// Without spaces at either end; empty when nothing else is left.
std::string Trimmed(const std::string& text) {
  // For "  Ann " the first kept index is 2 and the last is 4, so 4 - 2 + 1 = 3 characters remain.
  // The second search cannot fail once the first has found something.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

PP_DEFINE_COMPONENT(SocialDialogs)

void SocialDialogs::Describe(ClassBuilder<SocialDialogs>& c) {
  c.Field("loginBox", &SocialDialogs::loginBox);
  c.Field("nameField", &SocialDialogs::nameField);
  c.Field("confirmBox", &SocialDialogs::confirmBox);
  c.Field("confirmTitle", &SocialDialogs::confirmTitle);
  c.Field("confirmBody", &SocialDialogs::confirmBody);
  c.Field("confirmAction", &SocialDialogs::confirmAction);
  c.Field("noticeBox", &SocialDialogs::noticeBox);
  c.Field("noticeText", &SocialDialogs::noticeText);
  c.Field("noticeTime", &SocialDialogs::noticeTime);
  c.Op("SubmitName", &SocialDialogs::SubmitName);
  c.Op("CancelName", &SocialDialogs::CancelName);
  c.Op("ConfirmYes", &SocialDialogs::ConfirmYes);
  c.Op("ConfirmNo", &SocialDialogs::ConfirmNo);
  c.Op("HideNotice", &SocialDialogs::HideNotice);
}

void SocialDialogs::Awake() {
  ISocialService* social = OutsideService(&Services::social);
  if (!social) {
    Log("SocialDialogs: no social service to host dialogs for");
    return;
  }
  social->SetDialogs(this);
  attached_.value = true;
}

SocialDialogs::~SocialDialogs() {
  if (!attached_.value) return;
  // Detaching comes first, so the network is told to drop this host before the callbacks below
  // run.
  if (ISocialService* social = OutsideService(&Services::social)) social->SetDialogs(nullptr);
  while (!questions_.value.empty()) {
    Question q = std::move(questions_.value.front());
    questions_.value.pop_front();
    // A question carries either a name callback or a confirm callback, so at most one of these two
    // calls runs.
    if (q.name) q.name(std::nullopt);
    if (q.confirm) q.confirm(false);
  }
}

void SocialDialogs::Update() {
  if (questions_.value.empty()) return;
  const bool asking = static_cast<bool>(questions_.value.front().name);
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Input::ConsumeBackKey();
    // Back cancels whichever question is up and wins over submit in the same frame; submit has no
    // effect on a confirmation.
    asking ? CancelName() : ConfirmNo();
  } else if (asking && Input::frame().submit) {
    SubmitName();
  }
}

bool SocialDialogs::Wired(const Ref<GameObject>& box, const char* field) {
  if (box) return true;
  Log(std::string("SocialDialogs: no ") + field + " set; the question is cancelled");
  return false;
}

void SocialDialogs::AskFirstName(std::function<void(std::optional<std::string>)> done) {
  // Refused at once with nullopt, so the caller still gets an answer and a prompt that cannot be
  // shown does not block the queue.
  if (!Wired(loginBox, "loginBox") || !nameField) {
    if (!nameField) Log("SocialDialogs: no nameField set; the login is cancelled");
    done(std::nullopt);
    return;
  }
  Ask({std::move(done), {}, {}});
}

void SocialDialogs::Confirm(const SocialConfirmation& what, std::function<void(bool)> done) {
  if (!Wired(confirmBox, "confirmBox")) {
    done(false);
    return;
  }
  Ask({{}, what, std::move(done)});
}

void SocialDialogs::Ask(Question question) {
  questions_.value.push_back(std::move(question));
  // Size 1 means the queue was empty; a second question makes it 2 and leaves the visible box and
  // any typed name alone.
  if (questions_.value.size() == 1) ShowFirst();
}

void SocialDialogs::ShowFirst() {
  // With no question left the pointer is null and both boxes are hidden, since each is active only
  // for its own kind.
  const Question* q = questions_.value.empty() ? nullptr : &questions_.value.front();
  if (loginBox) loginBox->SetActive(q && q->name);
  if (confirmBox) confirmBox->SetActive(q && q->confirm);
  if (!q) return;
  if (q->name) {
    nameField->SetText("");
    nameField->isFocused = true;
    EventSystem::SetSelectedGameObject(nameField->gameObject());
    return;
  }
  if (confirmTitle) confirmTitle->SetText(q->confirmation.title);
  if (confirmBody) confirmBody->SetText(q->confirmation.body);
  if (confirmAction) confirmAction->SetText(q->confirmation.action);
}

SocialDialogs::Question SocialDialogs::Answered() {
  Question q = std::move(questions_.value.front());
  questions_.value.pop_front();
  ShowFirst();
  return q;
}

void SocialDialogs::SubmitName() {
  // A press that does not match the kind of question in front is ignored.
  if (questions_.value.empty() || !questions_.value.front().name) return;
  // Read before Answered(), which empties the field when another name prompt is next.
  const std::string name = Trimmed(nameField ? nameField->text : "");
  if (name.empty()) return;  // the prompt stays up until a name is given or it is cancelled
  Answered().name(name);
}

void SocialDialogs::CancelName() {
  if (questions_.value.empty() || !questions_.value.front().name) return;
  Answered().name(std::nullopt);
}

void SocialDialogs::ConfirmYes() {
  if (questions_.value.empty() || !questions_.value.front().confirm) return;
  Answered().confirm(true);
}

void SocialDialogs::ConfirmNo() {
  if (questions_.value.empty() || !questions_.value.front().confirm) return;
  Answered().confirm(false);
}

void SocialDialogs::Notify(const std::string& text) {
  if (!noticeBox || !noticeText) {
    Log("SocialDialogs: no notice box; " + text);
    return;
  }
  noticeText->SetText(text);
  noticeBox->SetActive(true);
  // Drops the earlier notice's pending hide: with noticeTime 3 and notices at 0 s and 2 s, the
  // second would otherwise vanish at 3 s instead of staying until 5 s.
  CancelInvoke("HideNotice");
  Invoke("HideNotice", noticeTime);
}

void SocialDialogs::HideNotice() {
  if (noticeBox) noticeBox->SetActive(false);
}

}  // namespace pp
