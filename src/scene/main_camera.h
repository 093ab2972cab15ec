#pragma once
// The camera object (tagged "MainCamera"): its collider ends a knife's flight, its animator
// carries the integer parameter "Playable" (1 while a level is in play), and it shakes.
namespace pp {

class GameObject;
class Animator;

// The first active object tagged "MainCamera", or nullptr.
GameObject* MainCameraObject();
// Its animator, or nullptr.
Animator* MainCameraAnimator();

}  // namespace pp
