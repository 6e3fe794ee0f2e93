#include "flow/level.h"

#include <algorithm>
#include <string>

#include "core/component_extensions.h"
#include "core/delayed_action.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/graphics/extrude_sprite.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scenes/resources.h"
#include "platform/time/time.h"

namespace ember {
namespace {

constexpr int kRecordedBodiesReserve = 1024;
constexpr int kCulledPerFrame = 100;
// Bodies further than this behind the camera that are falling are switched off.
constexpr float kCullBehindCamera = 10;
constexpr float kFallingVelocity = -0.01f;
// The second stage of a restart (the bodies back in place) follows after this long.
constexpr float kRestoreDelay = 0.5f;

}  // namespace

Level::Level() {
  rbStates_.reserve(kRecordedBodiesReserve);
}

float Level::roundTime() const {
  return running_ ? Time::time() - roundStartTime_ : 0;
}

float Level::SpeedScale() const {
  float timeFactor = 1 + (SpeedScaleAt60Seconds - 1) * roundTime() / 60;
  const RoundFlame* flame = flame_.Get();
  float x = flame ? flame->PositionX() : 0;
  if (x > RampupStartsAtPosition)
    return timeFactor + RampupPer100Units * (x - RampupStartsAtPosition) / 100;
  return timeFactor;
}

float Level::GetSpeed(SpeedZone speed) const {
  switch (speed) {
    case SpeedZone::Slow:
      return SpeedScale() * SpeedSectionSlow;
    case SpeedZone::Fast:
      return SpeedScale() * SpeedSectionFast;
    case SpeedZone::Normal:
    default:
      return SpeedScale() * SpeedSectionNormal;
  }
}

float Level::GetSpeed() const {
  const RoundFlame* flame = flame_.Get();
  return GetSpeed(flame ? flame->GetCurrentSpeedZone() : SpeedZone::Normal);
}

void Level::StartRound() {
  roundStartTime_ = Time::time();
  running_ = true;
}

void Level::Finish(bool success) {
  lastRoundSucceeded_ = success;
  // The screens live in the menu scene; the game scene alone (simulations, tests) has none.
  RoundEnd end{success, roundTime(), DistanceTraveled, pickupCount_};
  Finishing.Invoke(end);
  if (!end.shown) Debug::Log("Cannot find result view");
  Sounds::Play("GameOver");
  running_ = false;
  OnFinish.Invoke();
  GameSession::Instance().SetState(GameState::Result);
}

void Level::Failed() {
  if (!Invincible) Finish(false);
}

void Level::Restart() {
  Debug::Log("********** Restart");
  GameSession::Instance().SetState(GameState::WaitingToPlay);
  pickupCount_ = 0;
  OnClear.Invoke();
  OnRestart.Invoke();
  // Not cancelled by another restart or the end of a round: two restarts within 0.5 s restore
  // the bodies twice.
  Ref<Level> self(this);
  DelayedAction::time()->At(Time::time() + kRestoreDelay, [self] {
    if (!self) return;
    RestartSecondStage.Invoke();
    self->RestoreRecordedBodies();
  });
}

void Level::PickedUp(const Pickup*) {
  ++pickupCount_;
  PickupsCounted.Invoke(pickupCount_);
}

bool Level::IsWithinNonblockingArea(float x, float y, Vector2 size, float angle) const {
  return Physics2D::OverlapBox({x, y}, size, angle, NonBlockingAreaLayer) != nullptr;
}

void Level::ReplaceMissingSprites() {
  Ref<Sprite> missing;
  bool loaded = false;
  for (SpriteRenderer* renderer : Engine::Current().FindObjectsOfType<SpriteRenderer>(true)) {
    if (renderer->sprite && renderer->sprite->hasTexture()) continue;
    Debug::Log("Missing sprite " + renderer->gameObject()->name, renderer->gameObject());
    if (!loaded) {
      missing = Resources::Load<Sprite>("missing_sprite");
      loaded = true;
    }
    renderer->sprite = missing;
  }
}

void Level::Awake() {
  Instance = this;
  running_ = false;
  GameSession::Instance().SetState(GameState::WaitingToPlay);
  FixUpShadowCasters();
}

void Level::Start() {
  RecordLooseBodies();
  Restart();
}

void Level::Update() {
  CullFallenBodies();
}

// Sprites never cast shadows themselves: an extruded mesh casts it for them.
void Level::FixUpShadowCasters() {
  for (SpriteRenderer* renderer : Engine::Current().FindObjectsOfType<SpriteRenderer>()) {
    if (renderer->shadowCastingMode == ShadowCastingMode::On) {
      GameObject* go = renderer->gameObject();
      if (!go->GetComponent<ExtrudeSprite>()) go->AddComponent<ExtrudeSprite>();
      Debug::Log("Shadows removed from sprite object " + go->name, go);
    }
    renderer->shadowCastingMode = ShadowCastingMode::Off;
    renderer->receiveShadows = true;
  }
}

// Only bodies the physics moves are loose. The flame and the camera are kinematic here and put
// themselves back at their own restart; restoring them 0.5 s later would snap a flame that has
// already taken off back to its start.
void Level::RecordLooseBodies() {
  rbStates_.clear();
  for (Rigidbody2D* body : Engine::Current().FindObjectsOfType<Rigidbody2D>()) {
    if (body->bodyType() != RigidbodyType2D::Dynamic) continue;
    rbStates_.push_back(RbState{body->position(), body->rotation(), body});
    body->SetSleepMode(RigidbodySleepMode2D::StartAsleep);
    body->Sleep();
  }
}

void Level::RestoreRecordedBodies() {
  for (const RbState& state : rbStates_) {
    Rigidbody2D* body = state.rb.Get();
    if (!body) continue;
    body->SetPosition(state.pos);
    body->SetRotation(state.rot);
    body->SetVelocity(Vector2::zero());
    body->SetAngularVelocity(0);
    SetActiveIfNeeded(*body, true);
    body->Sleep();
  }
}

void Level::CullFallenBodies() {
  Camera* camera = Camera::main();
  if (!camera) return;
  float threshold = camera->transform().position().x - kCullBehindCamera;
  for (int i = 0; i < std::min(static_cast<int>(rbStates_.size()), kCulledPerFrame); ++i) {
    cullRbIndex_ = (cullRbIndex_ + 1) % static_cast<int>(rbStates_.size());
    Rigidbody2D* body = rbStates_[static_cast<std::size_t>(cullRbIndex_)].rb.Get();
    if (!body || !body->gameObject()->activeSelf()) continue;
    if (body->position().x < threshold && body->velocity().y < kFallingVelocity)
      SetActiveIfNeeded(*body, false);
  }
}

}  // namespace ember
