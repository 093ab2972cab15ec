#include "platform/components/engine_services.h"

#include "platform/core/input.h"
#include "platform/net/http_client.h"
#include "platform/services/services.h"
#include "platform/store/prefs_store.h"
#include "platform/time/time.h"

namespace pp {
namespace {

// A video break on screen runs on the frame clock and takes the back key, which closes it, as a
// phone's video player does.
void RunVideoBreak(IRewardedVideoAd& video) {
  if (!video.Break().showing) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Input::ConsumeBackKey();
    video.CloseBreak();
    return;
  }
  video.AdvanceBreak(Time::unscaledDeltaTime());
}

}  // namespace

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
  if (!s.outside) return;
  if (s.outside->ads) RunVideoBreak(s.outside->ads->RewardedVideo());
  s.outside->PollAll();
}

void ServicesSystem::EndFrame() {
  if (IPrefsStore* store = EngineServices::Current().store) store->EndFrame();
}

}  // namespace pp
