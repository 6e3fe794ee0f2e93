#include "fire/sprinkler.h"

#include <algorithm>

#include "core/component_extensions.h"
#include "core/pool.h"
#include "fire/fire_system.h"
#include "flow/level.h"
#include "flow/round_flame.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/time/time.h"

namespace ember {

namespace {

// The fan's rays lean from -1 to just under +1 across, one unit down, in the sprinkler's frame.
constexpr float kFanStart = -1.0f;
constexpr float kFanStep = 0.1f;
constexpr float kFanEnd = 1.0f;

}  // namespace

float Sprinkler::ReachAt(float now) const {
  return std::clamp((now - activatedTime_) / kReachGrowthSeconds, 0.0f, 1.0f) * kMaxReach;
}

void Sprinkler::Start() {
  if (Level* level = Level::Instance.Get()) {
    restartSubscription_ = level->OnRestart.Subscribe([this] { OnRestart(); });
  }
  OnRestart();
}

void Sprinkler::OnDestroy() {
  restartSubscription_.Reset();
  ReturnSteam();
}

void Sprinkler::OnRestart() {
  activated_ = false;
  ReturnSteam();
  if (GameObject* spray = SprinklerActivatedObject.Get()) SetActiveIfNeeded(*spray, false);
}

void Sprinkler::OnTriggerStay2D(Collider2D& other) {
  if (!other.CompareTag("Player") || !other.attachedRigidbody()) return;
  RoundFlame* flame = other.gameObject()->GetComponent<RoundFlame>();
  if (!flame) return;
  if (!activated_) {
    // The step that switches it on does not soak the flame yet.
    activated_ = true;
    activatedTime_ = Time::time();
    if (GameObject* spray = SprinklerActivatedObject.Get()) SetActiveIfNeeded(*spray, true);
    return;
  }
  flame->HitBySprinkler();
}

void Sprinkler::Update() {
  if (!activated_) return;
  // Taken here rather than in the contact that switches it on: the physics step is no place to
  // make objects.
  if (!steam_) ShowSteam();
  Spray(ReachAt(Time::time()));
}

void Sprinkler::ShowSteam() {
  ParticleSystem* templ = SteamPrefab.Get();
  if (!templ) return;
  ParticleSystem* steam = Pool::Instance().GetOrCreate(*templ);
  GameObject* spray = SprinklerActivatedObject.Get();
  steam->transform().SetPosition(spray ? spray->transform().position() : transform().position());
  // A copy from the pool starts afresh, whatever it showed last time.
  steam->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  steam->Play();
  steam_ = steam;
}

void Sprinkler::ReturnSteam() {
  ParticleSystem* steam = steam_.Get();
  steam_.Reset();
  // Only a copy still out goes back, and only to a pool still there: when the whole scene goes,
  // the pool and its copies go with it.
  if (!steam || !Pool::Exists()) return;
  GameObject* object = steam->gameObject();
  if (object->activeSelf() && !object->destroyPending()) Pool::Instance().ReturnToPool(steam);
}

void Sprinkler::Spray(float reach) {
  FireSystem* grid = FireSystem::Instance.Get();
  if (!grid) return;
  const Vector2 origin = transform().position();
  // `a` is accumulated as a float on purpose: it passes 1.0 just before a ray at +1 would be
  // cast, so the fan has exactly 20 rays, -1.0 to 0.9.
  for (float a = kFanStart; a <= kFanEnd; a += kFanStep) {
    const Vector2 direction = transform().TransformDirection({a, -1, 0});
    if (RaycastHit2D hit = Physics2D::Raycast(origin, direction, reach, grid->layerMask))
      grid->HitBySprinkler(hit.point);
  }
}

}  // namespace ember
