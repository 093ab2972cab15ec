#pragma once
// The rewarded video as the economy's buttons reach it: the ads controller sits above this
// folder (its rewards pay into the wallet here), so it is reached by its registered name.
namespace pp {

class Component;

namespace reward_video {

// Whether a video would show now: the ads service has one loaded and the controller does not
// block ads.
bool Ready(const Component& who);
// Asks the scene's ads controller to show a video (logged against `who` when there is none).
void Show(const Component& who);

}  // namespace reward_video
}  // namespace pp
