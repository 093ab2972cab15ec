#pragma once
// On every cut piece: 0.2 s after it starts, the piece becomes a solid body on layer 8 without
// drag, so it falls through the funnel into the mixer. `juice` is the piece's splash, which the
// mixer colours its fill layer with and lets go at its mouth.
#include "platform/components/particle_system.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class FruitCutted : public Component {
  PP_COMPONENT(FruitCutted)
 public:
  Ref<ParticleSystem> juice;

  void Start() override;
  void MoveToMixer();
};

}  // namespace pp
