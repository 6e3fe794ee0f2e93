#include "fire/bomb.h"

#include <algorithm>

#include "core/delayed_action.h"
#include "core/pool.h"
#include "core/random_extensions.h"
#include "core/sounds.h"
#include "core/vector3_extensions.h"
#include "flow/level.h"
#include "platform/objects/game_object.h"
#include "platform/objects/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/time/time.h"

namespace ember {

namespace {

// A blast of radius 0 would divide by zero.
constexpr float kSmallestRadius = 0.00001f;

bool IsFlame(const Collider2D* collider) {
  return collider && collider->gameObject()->CompareTag("Player");
}

}  // namespace

void Bomb::Start() {
  originalPosition_ = transform().position();
  rotation_ = transform().rotation();
  if (Level* level = Level::Instance.Get()) {
    restartSubscription_ = level->OnRestart.Subscribe([this] { OnRestart(); });
  }
}

void Bomb::OnDestroy() {
  restartSubscription_.Reset();
}

void Bomb::OnCollisionEnter2D(const Collision2D& collision) {
  if (IsFlame(collision.collider)) Ignite();
}

void Bomb::OnTriggerEnter2D(Collider2D& other) {
  if (IsFlame(&other)) Ignite();
}

void Bomb::Ignite() {
  if (isIgnited_) return;
  isIgnited_ = true;
  // A tube removed with its chunk before the fuse has burnt down does not go off.
  Ref<Bomb> self(this);
  DelayedAction::time()->At(Time::time() + ExplosionDelay, [self] {
    if (Bomb* bomb = self.Get()) bomb->Explode();
  });
}

void Bomb::Explode() {
  const Vector3 position = transform().position();
  if (ParticleSystem* templ = ExplosionPrefab.Get()) {
    ParticleSystem* effect = Pool::Instance().GetOrCreate(*templ);
    effect->transform().SetPosition(position);
    // A copy from the pool starts its blast from the beginning, whatever it did last time.
    effect->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    effect->Play();
    // Only a copy still out is handed back: if something else returned it meanwhile, it may be
    // pooled already (or out again for another tube).
    Ref<ParticleSystem> out(effect);
    DelayedAction::time()->At(Time::time() + kEffectSeconds, [out] {
      if (ParticleSystem* e = out.Get(); e && e->gameObject()->activeSelf())
        Pool::Instance().ReturnToPool(e);
    });
  }
  Sounds::PlayAt(RandomNonRepeating(SfxGastubeExplosion, lastGastubeSfxIndex_), position);
  Detonating.Invoke(position);
  // Hidden first, so that the tube's own collider takes no part in the blast.
  gameObject()->SetActive(false);
  if (Radius == 0) Radius = kSmallestRadius;
  PushBodies();
  Exploded.Invoke(position);
}

void Bomb::PushBodies() {
  const Vector2 centre = xy(transform().position());
  const int found = Physics2D::OverlapCircle(centre, Radius, colliderBuffer.data(),
                                             static_cast<int>(colliderBuffer.size()));
  for (int i = 0; i < found; ++i) {
    Collider2D* collider = colliderBuffer[static_cast<std::size_t>(i)];
    Rigidbody2D* body = collider->attachedRigidbody();
    if (!body) continue;
    Vector2 v = xy(collider->transform().position()) - centre;
    if (IsDirected)
      v = DirectionIsWorld ? Direction : xy(transform().TransformDirection(Direction));
    // Outward, the push fades to nothing at the rim; a directed push is the same for everyone.
    const float strength = std::clamp((Radius - v.magnitude()) / Radius, 0.f, 1.f);
    const Vector2 impulse = v.normalized() * (strength * Force);
    if (impulse != Vector2{}) body->AddForce(impulse, ForceMode2D::Impulse);
  }
  colliderBuffer.fill(nullptr);  // no stale pointers to colliders that may be destroyed
}

void Bomb::OnRestart() {
  transform().SetPosition(originalPosition_);
  transform().SetRotation(rotation_);
  gameObject()->SetActive(true);
  isIgnited_ = false;
}

}  // namespace ember
