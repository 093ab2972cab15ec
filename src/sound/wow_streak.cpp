/*
 * Counts scoring throws in the shared state and plays a cheer when the count reaches its
 * threshold.
 */
#include "sound/wow_streak.h"

#include "platform/core/static_builder.h"
#include "sound/random_wow_audio.h"
#include "state/cheer_seam.h"
#include "state/modules.h"

namespace pp {

void WowStreak::CheckPlayWow(bool reset) {
  if (reset) {
    countPlayWow = 0;
    return;
  }
  // With timePlayWow 3, throws one and two return here and the third cheers. The count restarts
  // even when playWow is unset.
  if (++countPlayWow < timePlayWow) return;
  countPlayWow = 0;
  if (!playWow) return;
  if (auto* wow = playWow->GetComponent<RandomWowAudio>()) wow->CallPlay();
}

namespace {
[[maybe_unused]] const bool pp_wow_streak_installed =
    (CheerSeam::Install(&WowStreak::CheckPlayWow), Modules::AddOperations([](StaticBuilder& s) {
       s.Op("CheckPlayWow", &WowStreak::CheckPlayWow);
     }),
     true);
}  // namespace

}  // namespace pp
