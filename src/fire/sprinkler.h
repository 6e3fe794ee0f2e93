#pragma once
// Sprinkler: a ceiling fixture. The first time the flame touches its trigger it switches on and
// shows its spray; from then on, every physics step the flame stays inside it is soaked, and
// every frame a fan of 20 rays sweeps down from it, reaching from 0 to 10 units over the first
// second and putting out the fire wherever a ray hits a flammable surface. While it sprays a
// cloud of steam (a pooled effect) drifts up around the spray. A restart switches it off again.
#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"
#include "platform/particles/particle_system.h"

namespace ember {

class Sprinkler final : public Behaviour {
  EMBER_COMPONENT(Sprinkler)

  // The spray, shown while the sprinkler is on.
  Ref<GameObject> SprinklerActivatedObject;
  // The steam shown at the spray while it is on, taken from the pool; none when unset.
  Ref<ParticleSystem> SteamPrefab;

 private:
  bool activated_ = false;
  float activatedTime_ = 0;  // game time it was switched on

 public:
  // The spray's reach grows by this much per second, up to kMaxReach.
  static constexpr float kMaxReach = 10;
  static constexpr float kReachGrowthSeconds = 1;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("SprinklerActivatedObject", SprinklerActivatedObject);
    v("SteamPrefab", SteamPrefab);
  }

  bool Activated() const { return activated_; }
  float ActivatedTime() const { return activatedTime_; }
  // How far the rays reach at game time `now`.
  float ReachAt(float now) const;
  // The steam out of the pool while the sprinkler is on, or null.
  ParticleSystem* Steam() const { return steam_.Get(); }

  void Start() override;
  void Update() override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnDestroy() override;

 private:
  void OnRestart();
  void Spray(float reach);
  void ShowSteam();
  void ReturnSteam();

  Ref<ParticleSystem> steam_;
  Subscription restartSubscription_;
};

}  // namespace ember
