#pragma once
// The player's switches over whole groups of sounds: the sound effects and the music. A muted
// group keeps playing silently, so its sounds are back in step when it is unmuted. Main thread
// only.
#include <cstdint>

namespace pp {

enum class AudioGroup { Effects, Music };

class AudioGroups {
 public:
  static void SetMuted(AudioGroup group, bool muted);
  static bool IsMuted(AudioGroup group);
  // 0 while muted, else 1: the factor on the volume of every sound of the group.
  static float Gain(AudioGroup group) { return IsMuted(group) ? 0.0f : 1.0f; }
  // Grows on every change, so sources know when to apply the gains again.
  static uint64_t version();
  // Both groups heard, as at the start of a process.
  static void Reset();
};

}  // namespace pp
