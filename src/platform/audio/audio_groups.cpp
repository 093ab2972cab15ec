/*
 * Holds one process-wide set of mute flags and a change counter. SetMuted is the only writer, and
 * Reset goes through it, so the counter moves only when a flag really flips.
 */
#include "platform/audio/audio_groups.h"

namespace pp {
namespace {

struct GroupState {
  // Indexed by the value of AudioGroup, so another group needs a larger array.
  bool muted[2] = {false, false};
  uint64_t version = 0;
};

GroupState& State() {
  static GroupState state;
  return state;
}

}  // namespace

void AudioGroups::SetMuted(AudioGroup group, bool muted) {
  GroupState& s = State();
  bool& current = s.muted[static_cast<int>(group)];
  if (current == muted) return;
  current = muted;
  ++s.version;
}

bool AudioGroups::IsMuted(AudioGroup group) {
  return State().muted[static_cast<int>(group)];
}

uint64_t AudioGroups::version() {
  return State().version;
}

void AudioGroups::Reset() {
  SetMuted(AudioGroup::Effects, false);
  SetMuted(AudioGroup::Music, false);
}

}  // namespace pp
