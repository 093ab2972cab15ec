/*
 * Touches the StaticType() of the engine's component types, one call each, to make them known by
 * name. The list is kept by hand, so a type added to the engine is covered here only once it has
 * its own line.
 */
#include "platform/components/register_components.h"

#include "platform/components/animator.h"
#include "platform/components/audio_source.h"
#include "platform/components/camera.h"
#include "platform/components/collider_2d.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/components/particle_system.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/components/sprite_renderer.h"

namespace pp {

void RegisterPlatformComponents() {
  Rigidbody2D::StaticType();
  CircleCollider2D::StaticType();
  BoxCollider2D::StaticType();
  PolygonCollider2D::StaticType();
  HingeJoint2D::StaticType();
  SpriteRenderer::StaticType();
  Camera::StaticType();
  CameraShaker::StaticType();
  ParticleSystem::StaticType();
  Animator::StaticType();
  AudioSource::StaticType();
}

}  // namespace pp
