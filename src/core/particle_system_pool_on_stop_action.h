#pragma once
// Put on a particle-effect template: every copy of the effect goes back to the pool by itself
// once its particle system has stopped and its last particle is gone.
#include "platform/objects/component.h"
#include "platform/objects/ref.h"
#include "platform/particles/particle_system.h"

namespace ember {

class ParticleSystemPoolOnStopAction final : public Component, public ParticleSystemStopListener {
  EMBER_COMPONENT(ParticleSystemPoolOnStopAction)

  void Awake() override;
  void OnParticleSystemStopped() override;

 private:
  Ref<ParticleSystem> ps_;
};

}  // namespace ember
