#pragma once
// Push messaging: a registration token event and an incoming message event, both delivered on
// the main thread from Poll(). A token is a secret: implementations never write it readable.
#include <map>
#include <string>

#include "platform/services/service_event.h"

namespace pp {

struct PushMessage {
  std::string from;  // the sender
  std::string messageId;
  std::string title, body;
  std::map<std::string, std::string> data;
};

class IPushService {
 public:
  virtual ~IPushService() = default;
  virtual void Poll() = 0;

  ServiceEvent<std::string, std::string> OnTokenReceived{"OnTokenReceived"};      // sender, token
  ServiceEvent<std::string, PushMessage> OnMessageReceived{"OnMessageReceived"};  // sender, message
};

}  // namespace pp
