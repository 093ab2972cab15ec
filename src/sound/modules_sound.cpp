// The shared cheer streak.
#include "sound/random_wow_audio.h"
#include "state/modules.h"

namespace pp {

void Modules::CheckPlayWow(bool reset) {
  if (reset) {
    countPlayWow = 0;
    return;
  }
  // With timePlayWow at 8, calls one to seven return here; the eighth clears the count, cheer or
  // no cheer.
  if (++countPlayWow < timePlayWow) return;
  countPlayWow = 0;
  if (!playWow) return;
  if (auto* wow = playWow->GetComponent<RandomWowAudio>()) wow->CallPlay();
}

}  // namespace pp
