#pragma once
// The speed boost bar: a tap offers a rewarded video (refused while a boost runs); the reward
// runs a boost of `timeShow` seconds during which Modules::xSpeed is 3. The countdown stands
// still while `myAni` shows "ManiMenuIntro"; the fill of `process` shows the time left.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class Animator;

class XSpeedController : public Component {
  PP_COMPONENT(XSpeedController)
 public:
  float timeShow = 120;
  Ref<Image> process;   // fill = boost time left / timeShow
  Ref<Animator> myAni;  // the countdown waits while its state is "ManiMenuIntro"

  void CallWatchAd();
  // Starts a boost at the full `timeShow`, also when one runs.
  void CallStart();
  void Update() override;

 private:
  void PlayBar(const char* state);

  float runProcess = 0;  // seconds of boost left; 0 when none runs
  bool startRun = false;
};

}  // namespace pp
