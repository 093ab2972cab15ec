#include "platform/components/engine_services.h"

#include "platform/net/http_client.h"
#include "platform/services/services.h"
#include "platform/store/prefs_store.h"

namespace pp {

EngineServices& EngineServices::Current() {
  static EngineServices s;
  return s;
}

std::string EngineServices::Setting(const char* key, const std::string& def) const {
  auto it = settings.find(key);
  return it != settings.end() && it->is_string() ? it->get<std::string>() : def;
}

void ServicesSystem::ProcessInput() {
  EngineServices& s = EngineServices::Current();
  if (s.http) s.http->Poll();
  if (s.outside) s.outside->PollAll();
}

void ServicesSystem::EndFrame() {
  if (IPrefsStore* store = EngineServices::Current().store) store->EndFrame();
}

}  // namespace pp
