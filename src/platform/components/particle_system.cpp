/*
 * Simulates a burst of particles on the frame clock, apart from the physics world. Play fills the
 * list, Update ages and moves the particles and drops the dead, and Draw adds one sprite for each
 * one left.
 */
#include "platform/components/particle_system.h"

#include <cmath>

#include "platform/components/asset_traits.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"

namespace pp {

PP_DEFINE_COMPONENT(ParticleSystem)

void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
  c.Field("startColor", &ParticleSystem::startColor);
  c.Field("startSize", &ParticleSystem::startSize);
  c.Field("startSpeed", &ParticleSystem::startSpeed);
  c.Field("startLifetime", &ParticleSystem::startLifetime);
  c.Field("burstCount", &ParticleSystem::burstCount);
  c.Field("gravityModifier", &ParticleSystem::gravityModifier);
  c.Field("spreadDegrees", &ParticleSystem::spreadDegrees);
  c.Field("directionDegrees", &ParticleSystem::directionDegrees);
  c.Field("playOnAwake", &ParticleSystem::playOnAwake);
  c.Field("sortingOrder", &ParticleSystem::sortingOrder);
  c.Field("sprite", &ParticleSystem::sprite);
  c.Op("Play", &ParticleSystem::Play);
}

// One xorshift step; the low 24 bits divided by 0xFFFFFF give a value from 0 to 1, both ends
// included.
float ParticleSystem::NextUnit() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  Vec2 origin = gameObject()->transform().position().xy();
  // Mixing in the slot index gives objects in different slots different bursts from the same
  // starting state.
  rng_ ^= slot().index * 2654435761u;
  particles_.clear();
  for (int i = 0; i < burstCount; ++i) {
    // With direction 90 and spread 360 the angle runs from -90 to 270 degrees. Speed varies from
    // 0.5 to 1.5 times startSpeed, so from 1.5 to 4.5 at the default 3.
    float angle = (directionDegrees + (NextUnit() - 0.5f) * spreadDegrees) * kDegToRad;
    float speed = startSpeed * (0.5f + NextUnit());
    particles_.push_back({origin,
                          {std::cos(angle) * speed, std::sin(angle) * speed},
                          0,
                          startLifetime * (0.7f + 0.6f * NextUnit()),
                          startSize * (0.6f + 0.8f * NextUnit())});
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= 9.81f * gravityModifier * dt;
    p.position = p.position + p.velocity * dt;
  }
  // Survivors have an age below their life, which keeps the fade factor in Draw above zero.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::Draw(DrawList& list) {
  for (const Particle& p : particles_) {
    SpriteDraw d;
    if (sprite) {
      d.texture = sprite->texture();
      d.src = sprite->rect();
    }
    d.position = p.position;
    d.size = {p.size, p.size};
    d.tint = startColor;
    d.tint.a *= 1.0f - p.age / p.life;
    list.Add(sortingOrder, std::move(d));
  }
}

}  // namespace pp
