/*
 * Start forces the wanted track to play and then has CheckTrack repeat; both go through PlayTrack,
 * which picks the clip by date.
 */
#include "sound/music_player.h"

#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"
#include "state/modules.h"

namespace pp {

PP_DEFINE_COMPONENT(MusicPlayer)

void MusicPlayer::Describe(ClassBuilder<MusicPlayer>& c) {
  c.Field("track", &MusicPlayer::track);
  c.Field("trackChristmas", &MusicPlayer::trackChristmas);
  c.Field("checkEvery", &MusicPlayer::checkEvery);
  // Start passes this same name to InvokeRepeating, so the two strings must stay equal.
  c.Op("CheckTrack", &MusicPlayer::CheckTrack);
}

void MusicPlayer::Start() {
  PlayTrack(true);
  InvokeRepeating("CheckTrack", checkEvery, checkEvery);
}

void MusicPlayer::CheckTrack() {
  PlayTrack(false);
}

void MusicPlayer::PlayTrack(bool fromStart) {
  auto* source = GetComponent<AudioSource>();
  const AudioClipPtr& wanted = Modules::CheckChristmas() ? trackChristmas : track;
  if (!source || !wanted) {
    LogMissing(*this, source ? "a track for today" : "an AudioSource");
    return;
  }
  // Without this return each repeated check would set the same clip and call Play again.
  if (!fromStart && source->clip == wanted) return;
  source->loop = true;
  source->SetClip(wanted);
  source->Play();
}

}  // namespace pp
