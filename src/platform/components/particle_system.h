#pragma once
// A small burst effect: particles fly out from the object, fall and fade. Its own random
// stream keeps the game's draws untouched by visual effects.
#include <vector>

#include "platform/components/drawable.h"
#include "platform/core/component.h"
#include "platform/image/sprite.h"

namespace pp {

class ParticleSystem : public Component, public Drawable {
  PP_COMPONENT(ParticleSystem)
 public:
  Color startColor;
  float startSize = 0.15f;
  float startSpeed = 3;
  float startLifetime = 0.6f;
  int burstCount = 12;
  float gravityModifier = 1;
  float spreadDegrees = 360;
  float directionDegrees = 90;
  bool playOnAwake = true;
  int sortingOrder = 0;
  SpritePtr sprite;

  void Play();
  void Stop() { particles_.clear(); }
  bool isPlaying() const { return !particles_.empty(); }

  void OnEnable() override;
  void Update() override;
  void Draw(DrawList& list) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age, life, size;
  };
  float NextUnit();
  std::vector<Particle> particles_;
  uint32_t rng_ = 0x2545F491u;
};

}  // namespace pp
