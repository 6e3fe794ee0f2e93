#pragma once
// ParticleSystem: emits short-lived particles from its object and moves them with game time.
// Particles are plain data (position, velocity, age, size, colour) that a renderer reads; this
// component only simulates them. When a playing system has stopped and its last particle is
// gone it carries out its stop action; with `Callback` every component on the object that
// implements ParticleSystemStopListener is told OnParticleSystemStopped.
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace ember {

enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// Where particle positions live: relative to the system's object, or fixed in the world
// (particles stay behind when the object moves).
enum class ParticleSimulationSpace { Local, World };

}  // namespace ember

EMBER_ENUM_NAMES(ember::ParticleSystemStopAction, "None", "Disable", "Destroy", "Callback");
EMBER_ENUM_NAMES(ember::ParticleSimulationSpace, "Local", "World");

namespace ember {

// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
  }
};

struct Particle {
  Vector3 position;  // in the system's simulation space
  Vector3 velocity;  // units per second, same space
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  float size = 1;
  Color startColor;
  Color color;

  // 0 when born, 1 when it dies.
  float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

// Implemented by components that want to hear when a particle system on their object stops.
class ParticleSystemStopListener {
 public:
  virtual void OnParticleSystemStopped() = 0;

 protected:
  ~ParticleSystemStopListener() = default;
};

class ParticleSystem final : public Behaviour {
  EMBER_COMPONENT(ParticleSystem)

  // Main settings.
  float duration = 5;  // length of one emission cycle, seconds
  bool loop = true;
  bool playOnAwake = true;  // (re)starts from the beginning whenever the object is enabled
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor;
  float gravityModifier = 0;  // times the world gravity of 9.81 downwards
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  int randomSeed = 0;  // 0: seeded from the instance id, so effects never touch Random
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  // Emission.
  float rateOverTime = 10;  // particles per second of the cycle
  std::vector<ParticleBurst> bursts;
  // Shape: a cone around the object's up axis.
  float shapeAngle = 25;  // half-angle of the cone, degrees
  float shapeRadius = 0;  // particles start this far (at most) to either side of the origin
  // Over each particle's life: multipliers that go linearly from start to end.
  Color colorOverLifetimeStart;
  Color colorOverLifetimeEnd;
  float sizeOverLifetimeStart = 1;
  float sizeOverLifetimeEnd = 1;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("maxParticles", maxParticles);
    v("randomSeed", randomSeed);
    v("stopAction", stopAction);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shapeAngle", shapeAngle);
    v("shapeRadius", shapeRadius);
    v("colorOverLifetimeStart", colorOverLifetimeStart);
    v("colorOverLifetimeEnd", colorOverLifetimeEnd);
    v("sizeOverLifetimeStart", sizeOverLifetimeStart);
    v("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
  }

  // Starts a new cycle; does nothing while already playing.
  void Play();
  // Ends emission. Live particles finish their lives unless asked to clear them.
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every live particle.
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances the simulation by `dt` seconds (the frame does this with the game's deltaTime).
  void Simulate(float dt);

  // Between Play and the moment the system has stopped; Stop ends it at once.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_; }
  // Live particles, or more to come.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the present cycle (the start delay excluded).
  float time() const { return cycleTime_; }
  // A particle's position in world space, whatever the simulation space.
  Vector3 WorldPosition(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Restart();
  void AdvanceEmission(float dt);
  void EmitOverInterval(float from, float to);
  void EmitOne();
  void AgeParticles(float dt);
  void FinishStopIfDone();
  void RunStopAction();
  float NextUnit();  // uniform in [0, 1)

  std::vector<Particle> particles_;
  float cycleTime_ = 0;
  float delayLeft_ = 0;
  float rateCarry_ = 0;  // fraction of a particle owed by the rate
  bool playing_ = false;
  bool emitting_ = false;
  bool stopOwed_ = false;  // a playing system has to report its stop once its particles are gone
  std::uint32_t rng_ = 0;
};

}  // namespace ember
