/*
 * Polls the saved-key store every frame and makes the banner's active state follow it.
 */
#include "state/save_notice.h"

#include "platform/components/engine_services.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/store/prefs_store.h"

namespace pp {

PP_DEFINE_COMPONENT(SaveNotice)

void SaveNotice::Describe(ClassBuilder<SaveNotice>& c) {
  c.Field("banner", &SaveNotice::banner);
}

void SaveNotice::Update() {
  if (!banner) return LogMissing(*this, "banner");
  const IPrefsStore* store = EngineServices::Current().store;
  // Having no store hides the banner too, just as a durable one does.
  const bool show = store && !store->durable();
  if (banner->activeSelf() != show) banner->SetActive(show);
}

}  // namespace pp
