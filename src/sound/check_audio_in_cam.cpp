/*
 * Each frame the visibility of the object's sprite renderer is copied to the enabled state of the
 * wired audio source.
 */
#include "sound/check_audio_in_cam.h"

#include "platform/components/audio_source.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"

namespace pp {

PP_DEFINE_COMPONENT(CheckAudioInCam)

void CheckAudioInCam::Describe(ClassBuilder<CheckAudioInCam>& c) {
  c.Field("myAudio", &CheckAudioInCam::myAudio);
  c.Field("myRenderer", &CheckAudioInCam::myRenderer);
}

void CheckAudioInCam::Start() {
  myRenderer = GetComponent<SpriteRenderer>();
}

void CheckAudioInCam::Update() {
  if (!myAudio) return;
  if (!myRenderer) {
    LogMissing(*this, "a SpriteRenderer on its object");
    return;
  }
  const bool visible = myRenderer->isVisible();
  // Writes only on a difference; a source switched off elsewhere while the sprite is visible is
  // therefore enabled again at the next Update.
  if (visible != myAudio->enabled()) myAudio->SetEnabled(visible);
}

}  // namespace pp
