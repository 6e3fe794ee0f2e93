#include "fire/sprinkler.h"

#include <algorithm>

#include "core/component_extensions.h"
#include "fire/fire_system.h"
#include "flow/level.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/time/time.h"
#include "player/player.h"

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
}

void Sprinkler::OnRestart() {
  activated_ = false;
  if (GameObject* spray = SprinklerActivatedObject.Get()) SetActiveIfNeeded(*spray, false);
}

void Sprinkler::OnTriggerStay2D(Collider2D& other) {
  if (!other.CompareTag("Player") || !other.attachedRigidbody()) return;
  Player* flame = other.gameObject()->GetComponent<Player>();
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
  if (activated_) Spray(ReachAt(Time::time()));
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
