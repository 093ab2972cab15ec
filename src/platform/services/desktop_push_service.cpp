/*
 * Turns emitted tokens and messages into channel events that wait for Poll. A message's title,
 * body and data enter the record as given.
 */
#include "platform/services/desktop_push_service.h"

#include "platform/services/sha256.h"

namespace pp {

DesktopPushService::DesktopPushService(std::shared_ptr<ServiceLog> log)
    : channel_(std::move(log), "push") {
  channel_.Watch(OnTokenReceived);
  channel_.Watch(OnMessageReceived);
}

void DesktopPushService::EmitToken(const std::string& sender, const std::string& token) {
  // The digest goes into the record, the real token to the listeners. The callback copies both
  // strings because it runs after this call has returned.
  channel_.Deliver(OnTokenReceived.name(), {{"sender", sender}, {"token", SecretDigest(token)}},
                   [this, sender, token] { OnTokenReceived.Raise(sender, token); });
}

void DesktopPushService::EmitMessage(const std::string& sender, const PushMessage& message) {
  ServiceJson args = {
      {"sender", sender},       {"from", message.from}, {"messageId", message.messageId},
      {"title", message.title}, {"body", message.body}, {"data", message.data}};
  channel_.Deliver(OnMessageReceived.name(), std::move(args),
                   [this, sender, message] { OnMessageReceived.Raise(sender, message); });
}

}  // namespace pp
