#pragma once
// Put on a particle-effect template: every copy of the effect goes back to the pool by itself
// once its particle system has stopped and its last particle is gone.
#include "platform/component.h"
#include "platform/particle_system.h"
#include "platform/ref.h"

namespace ember {

class ParticleSystemPoolOnStopAction final : public Component, public ParticleSystemStopListener {
  EMBER_COMPONENT(ParticleSystemPoolOnStopAction)

  void Awake() override;
  void OnParticleSystemStopped() override;

 private:
  Ref<ParticleSystem> ps;
};

}  // namespace ember
