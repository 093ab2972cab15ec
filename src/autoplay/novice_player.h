#pragma once
// A scripted new player beside the bot: it taps at a steady human pace, one tap every
// `tapInterval` seconds give or take up to `tapJitter` (drawn from the game's one random
// source), where the knife waits, without aiming. With no level in play it taps to start one;
// on a box it taps the same buttons the bot does. Its only output is taps.
#include <string>
#include <vector>

#include "autoplay/box_tapper.h"
#include "platform/core/component.h"

namespace pp {

class NovicePlayer : public Component {
  PP_COMPONENT(NovicePlayer)
 public:
  std::vector<std::string> boxButtons{"ButtonManager.NextLevel",   "ButtonManager.ContinueBuyCoin",
                                      "ButtonManager.WatchVideo",  "ButtonManager.NoThanks",
                                      "ButtonManager.Continue",    "ButtonManager.BuyKnife",
                                      "ButtonManager.CloseObject", "ButtonManager.CloseMe",
                                      "ButtonManager.ExitNo",      "NamePrompt.ButtonSkipClick"};
  int videoWaitFrames = 600;
  int retryFrames = 30;
  float tapInterval = 0.8f;  // seconds between two taps, on average
  float tapJitter = 0.3f;    // each interval is off by up to this much either way
  int taps = 0;              // taps made so far
  int presses = 0;           // of them, on a button of a box

  void Awake() override;
  void Update() override;

 private:
  int frame_ = 0;
  int lastTapFrame_ = -1000;
  double nextTapAt_ = -1;  // game time of the next tap in play; below 0: none planned
  BoxTapper boxes_;
};

}  // namespace pp
