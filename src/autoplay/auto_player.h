#pragma once
// A bot that plays by tapping, as a person would: it watches the waiting knife and the targets
// of the container in play and taps when the knife, thrown now, will cut a fruit and meet no
// bomb; with no level in play it taps once to start one. When a box is up (the UI would take a
// tap on the knife) it taps the box's
// button that goes on playing: the next level; on the failed box a coin revive it can pay, else
// a video while one is offered, else giving up; the OK or close button of any other box. It
// never calls game code: its only output is taps, delivered through the same input path as a
// finger's.
#include <string>
#include <utility>
#include <vector>

#include "autoplay/box_tapper.h"
#include "autoplay/tagged_objects.h"
#include "autoplay/throw_planner.h"
#include "autoplay/watched_parts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class AutoPlayer : public Component {
  PP_COMPONENT(AutoPlayer)
 public:
  // The buttons it taps on a box, by the operation their click runs, first match first.
  std::vector<std::string> boxButtons{"ButtonManager.NextLevel",   "ButtonManager.ContinueBuyCoin",
                                      "ButtonManager.WatchVideo",  "ButtonManager.NoThanks",
                                      "ButtonManager.Continue",    "ButtonManager.BuyKnife",
                                      "ButtonManager.CloseObject", "ButtonManager.CloseMe",
                                      "ButtonManager.ExitNo",      "NamePrompt.ButtonSkipClick"};
  int videoWaitFrames = 600;      // how long a revive video may take before the bot gives up
  float throwImpulse = 26;        // the speed a thrown knife of mass 1 leaves with
  float flightDelay = 0.04f;      // from the tap to the knife's first move
  float knifeTurnPerFrame = -20;  // degrees a thrown knife turns each frame
  Reach reach;
  int retryFrames = 30;      // a tap that changed nothing is repeated after this many frames
  int patienceFrames = 360;  // after this long without a safe throw, one that risks a bomb
  int taps = 0;              // taps made so far
  int presses = 0;           // of them, on a button of a box

  void Awake() override;
  void Update() override;

 private:
  struct Sample {
    Vec2 position;
    Vec2 velocity;
    int frames = 0;  // consecutive frames seen
    int lastSeen = -1;
  };

  bool KnifeInFlight(float ceiling) const;
  const WatchedParts* WaitingKnife() const;
  // Fills targets_ with what is in play now and knives_ with the active knives; the containers
  // keep their capacity, so a steady frame allocates nothing.
  void WatchTargets();
  Sample& SampleOf(uint64_t key);
  void Tap(GameObject& knife);

  std::vector<std::pair<uint64_t, Sample>> samples_;  // a few dozen targets at most
  std::vector<TargetMotion> targets_;
  std::vector<const WatchedParts*> knives_;  // this frame's active knives, in scene order
  TaggedObjects watched_{{"Fruits", "Boom", "BoomGold", "Knife"}};
  WatchedPartsCache parts_;
  Ref<GameObject> tappedKnife_;
  int frame_ = 0;
  int lastTapFrame_ = -1000;
  BoxTapper boxes_;
};

}  // namespace pp
