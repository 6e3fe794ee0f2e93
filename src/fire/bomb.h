#pragma once
// Bomb: a gas tube in the level. When the flame touches it the fuse is lit, and ExplosionDelay
// seconds of game time later it goes off: an explosion effect from the pool plays where it
// stood, one of three explosion sounds plays there (never the same twice in a row), the flame
// cries out as if hit, the tube vanishes, and every physics body within Radius gets an impulse,
// outward with a strength that falls off linearly with distance, or for a directed tube all
// along Direction. A restart puts the tube back where it stood, as it was turned, ready again;
// it does not call off a fuse that is burning.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"
#include "platform/particles/particle_system.h"

namespace ember {

class Collider2D;

class Bomb final : public Behaviour {
  EMBER_COMPONENT(Bomb)

  // The explosion effect, taken from the pool for every blast and returned 2 s later.
  Ref<ParticleSystem> ExplosionPrefab;
  // Blast radius in world units and the impulse at full strength.
  float Radius = 10;
  float Force = 10;
  // Seconds from the touch to the blast.
  float ExplosionDelay = 0.2f;
  // A directed tube pushes every body in range along Direction: in the tube's own turned frame,
  // or in the world's when DirectionIsWorld.
  Vector2 Direction{};
  bool IsDirected = false;
  bool DirectionIsWorld = false;

 private:
  Vector3 originalPosition_{};
  float rotation_ = 0;  // degrees about z
  bool isIgnited_ = false;
  // The blast query's results, shared by every tube.
  static inline std::array<Collider2D*, 128> colliderBuffer{};

 public:
  static inline const std::vector<std::string> SfxGastubeExplosion{
      "GasTube Explosion (1)", "GasTube Explosion (2)", "GasTube Explosion (3)"};

 private:
  int lastGastubeSfxIndex_ = -1;

 public:
  // Told as a tube goes off, after its explosion sound and before it vanishes and pushes, with
  // where it stands: the flame cries out as if hit.
  static inline Event<Vector3> Detonating;
  // Told once for every blast, by any tube, with where it went off (the sim counts explosions
  // with it, the camera shakes).
  static inline Event<Vector3> Exploded;
  // How long the explosion effect is kept out of the pool.
  static constexpr float kEffectSeconds = 2;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("ExplosionPrefab", ExplosionPrefab);
    v("Radius", Radius);
    v("Force", Force);
    v("ExplosionDelay", ExplosionDelay);
    v("Direction", Direction);
    v("IsDirected", IsDirected);
    v("DirectionIsWorld", DirectionIsWorld);
  }

  bool IsIgnited() const { return isIgnited_; }

  void Start() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  void Ignite();
  void Explode();
  void PushBodies();
  void OnRestart();

  Subscription restartSubscription_;
};

}  // namespace ember
