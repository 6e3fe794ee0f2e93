/*
 * Awake finds the particle system on its own object and sets its stop action to Callback; the stop
 * handler then passes that same system to the pool.
 */
#include "core/particle_system_pool_on_stop_action.h"

#include "core/pool.h"
#include "platform/engine/debug.h"
#include "platform/objects/game_object.h"

namespace ember {

void ParticleSystemPoolOnStopAction::Awake() {
  ps_ = gameObject()->GetComponent<ParticleSystem>();
  if (ps_) ps_->stopAction = ParticleSystemStopAction::Callback;
}

void ParticleSystemPoolOnStopAction::OnParticleSystemStopped() {
  Debug::Log("OnParticleSystemStopped " + gameObject()->name, gameObject());
  Pool::Instance().ReturnToPool(ps_);
}

}  // namespace ember
