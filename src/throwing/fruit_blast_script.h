#pragma once
// On every fruit and bomb of a fruit container: turns the target about its own hinge (a constant
// random speed, or a speed curve played back and forth) and handles a knife's contact from the
// target's side: a fruit is cut, scores and releases its parts (the juice splash, the two halves
// and the score pop-up with its label, wired in the fruit's template); a bomb explodes.
#include <vector>

#include "platform/components/asset_traits.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class GameManager;
class KnifeScript;
class Text;

class FruitBlastScript : public Component {
  PP_COMPONENT(FruitBlastScript)
 public:
  int xScore = 1;  // points per cut and level-bar weight
  JointMotor2D mot;
  std::vector<AnimationCurve> animationCurves;
  Ref<GameObject> splash;
  Ref<GameObject> halfRight;
  Ref<GameObject> halfLeft;
  Ref<GameObject> scorePop;
  Ref<Text> scoreLabel;  // on the pop-up: "+POINTS"

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  void Explode(KnifeScript& knife);
  void Cut(KnifeScript& knife);

  Ref<HingeJoint2D> hinge;
  Ref<GameManager> gm;
  bool useCurves = false;
  int indexCurves = 0;
  int dauCurves = 1;
  float timeCurves = 0;
  int speedCurves = 0;
  int typeSpin = 0;  // 0 constant spin, 1 curve spin
};

}  // namespace pp
