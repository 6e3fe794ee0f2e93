/*
 * Steps a particle effect by elapsed time: live particles age and move first, then emission adds
 * new ones, and last the stop action runs if it is due. Particles born in a step's emission are
 * therefore first moved in the next step. Play marks a stop as owed, and that mark is paid once
 * emission has ended and the particle list is empty.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/time/time.h"

namespace ember {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// A looping cycle shorter than this would make one long step spin through thousands of cycles.
constexpr float kShortestCycle = 0.001f;
// Bounds the work of one step; time still left after this many cycles is dropped.
constexpr int kMostCyclesPerStep = 64;

Vector3 Rotate(Vector3 v, float degrees) {
  const float c = std::cos(degrees * kDegToRad);
  const float s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void ParticleSystem::Awake() {
  // Effects draw from their own generator so that they never shift the game's random sequence.
  const auto seed = static_cast<std::uint32_t>(randomSeed != 0 ? randomSeed : GetInstanceID());
  rng_ = (seed * 0x9E3779B9u) ^ 0x85EBCA6Bu;
  // A xorshift generator that starts at zero would return zero forever.
  if (rng_ == 0) rng_ = 1;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Restart();
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
  // After Stop this no longer holds, so Play can begin a new cycle while older particles are still
  // alive; the stop action then waits for both generations.
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  stopOwed_ = true;
  cycleTime_ = 0;
  delayLeft_ = startDelay;
  rateCarry_ = 0;
}

void ParticleSystem::Restart() {
  Clear();
  // Play returns early while playing_ is set, so it must be cleared first.
  playing_ = false;
  emitting_ = false;
  stopOwed_ = false;
  Play();
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
  emitting_ = false;
  playing_ = false;
  // The stop action follows in the next simulation step, once no particle is left: never from
  // inside the caller's Stop.
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  if (dt > 0) {
    AgeParticles(dt);
    if (emitting_) AdvanceEmission(dt);
  }
  // Runs even when dt is zero, so an owed stop action does not wait for game time to move.
  FinishStopIfDone();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSimulationSpace::World ? p.position
                                                           : transform().TransformPoint(p.position);
}

void ParticleSystem::AgeParticles(float dt) {
  // Gravity points down in the world, so for local simulation it is turned by the opposite of the
  // object's rotation: at 90 degrees with a modifier of 1 it becomes (-9.81, 0).
  Vector3 gravity{0, -kGravity * gravityModifier, 0};
  if (simulationSpace == ParticleSimulationSpace::Local)
    gravity = Rotate(gravity, -transform().rotation());
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float t = p.normalizedAge();
    p.size =
        p.startSize * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * t);
    p.color = Multiply(p.startColor, Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t));
  }
  // Stable removal keeps the oldest particles first, so drawing order does not flicker.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

void ParticleSystem::AdvanceEmission(float dt) {
  if (delayLeft_ > 0) {
    // Only the part of the step beyond the delay emits: with 0.3 s left and a step of 0.5 s, 0.2 s
    // remain.
    const float waited = std::min(delayLeft_, dt);
    delayLeft_ -= waited;
    dt -= waited;
  }
  const float cycle = std::max(duration, kShortestCycle);
  for (int cycles = 0; dt > 0 && emitting_ && cycles < kMostCyclesPerStep; ++cycles) {
    const float end = cycleTime_ + dt;
    if (end < cycle) {
      EmitOverInterval(cycleTime_, end);
      cycleTime_ = end;
      return;
    }
    // A step that crosses the cycle's end is split: with a duration of 5, cycle time 4.9 and a
    // step of 0.3, this covers [4.9, 5) and the next pass covers [0, 0.2). Because the end is
    // excluded, a burst at 0 fires once per cycle and one at exactly the duration does not fire.
    EmitOverInterval(cycleTime_, cycle);
    dt = end - cycle;
    if (loop) {
      cycleTime_ = 0;
    } else {
      cycleTime_ = cycle;
      emitting_ = false;  // the system plays on until its last particle has died
    }
  }
}

// Emits what the cycle owes for cycle time [from, to): bursts due in it, then the rate's share.
void ParticleSystem::EmitOverInterval(float from, float to) {
  for (const ParticleBurst& burst : bursts)
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  // The fraction carries over so that short steps still add up: at rate 10 and steps of 0.016 s
  // each adds 0.16, and the seventh reaches 1.12, emits one and keeps 0.12. A negative rate counts
  // as zero.
  rateCarry_ += std::max(rateOverTime, 0.0f) * (to - from);
  const float whole = std::floor(rateCarry_);
  rateCarry_ -= whole;
  Emit(static_cast<int>(whole));
}

void ParticleSystem::EmitOne() {
  // Particles refused at the limit are lost, not owed for later.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const float spread = (NextUnit() * 2 - 1) * shapeAngle;
  const float side = (NextUnit() * 2 - 1) * shapeRadius;
  Vector3 position{side, 0, 0};
  Vector3 velocity = Rotate({0, 1, 0}, spread) * startSpeed;
  if (simulationSpace == ParticleSimulationSpace::World) {
    position = transform().TransformPoint(position);
    velocity = transform().TransformDirection(velocity);
  }
  Particle p;
  p.position = position;
  p.velocity = velocity;
  p.lifetime = startLifetime;
  p.startSize = startSize;
  p.size = startSize * sizeOverLifetimeStart;
  p.startColor = startColor;
  p.color = Multiply(startColor, colorOverLifetimeStart);
  particles_.push_back(p);
}

void ParticleSystem::FinishStopIfDone() {
  if (!stopOwed_ || emitting_ || !particles_.empty()) return;
  // The flags drop before the action runs, so a listener that calls Play starts a new run whose
  // flags are not overwritten.
  stopOwed_ = false;
  playing_ = false;
  RunStopAction();
}

void ParticleSystem::RunStopAction() {
  GameObject* go = gameObject();
  switch (stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      go->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Destroy(go);
      break;
    case ParticleSystemStopAction::Callback: {
      // Collected first: a listener may deactivate the object or add components.
      std::vector<Component*> components = go->GetComponents<Component>();
      for (Component* c : components)
        if (auto* listener = dynamic_cast<ParticleSystemStopListener*>(c))
          listener->OnParticleSystemStopped();
      break;
    }
  }
}

float ParticleSystem::NextUnit() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
  // rounds up to 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

}  // namespace ember
