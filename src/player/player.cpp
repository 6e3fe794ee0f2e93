#include "player/player.h"

#include <algorithm>

#include "core/component_extensions.h"
#include "core/random_extensions.h"
#include "core/sounds.h"
#include "fire/bomb.h"
#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/math/random.h"
#include "platform/objects/transform.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/light.h"
#include "world/generator.h"
#include "world/section.h"

namespace ember {
namespace {

// The lean follows the horizontal velocity: 10 degrees per unit per second, at most 90.
constexpr float kLeanPerVelocity = 10;
constexpr float kMaxLean = 90;
// The light blends over 10 units centred on a section boundary.
constexpr float kSectionBlendLength = 10;
// A hit face stays this long after a hard knock.
constexpr float kHitFacePhase = 0.5f;
// A contact after this long free of contact is a new knock.
constexpr float kNewKnockAfter = 0.5f;
// At most one catch-fire sound this often, however many tiles a slide sets alight.
constexpr float kCatchFireSfxInterval = 0.3f;
// A contact pushing back harder than this is a hard knock.
constexpr float kHardKnockImpulse = 2;
// A knock whose normal points this much to the left struck the flame from in front.
constexpr float kHeadOnDot = 0.8f;
// faceIndex is drawn from [0, kFaceIndexRange) and taken modulo each set's length.
constexpr int kFaceIndexRange = 9999;

}  // namespace

void Player::Awake() {
  Instance = this;
  defaultScale_ = transform().localScale();
  awakePosition_ = Position();
  if (body) body->SetIsKinematic(true);
  // The round controller is created before the flame.
  if (Level* level = Level::Instance.Get()) {
    level->SetFlame(*this);
    finishSubscription_ = level->OnFinish.Subscribe([this] { OnFinish(); });
    restartSubscription_ = level->OnRestart.Subscribe([this] { OnRestart(); });
  }
  // The session switches the flame (Instance) on and off as the states of a round come and go.
  flameActiveSubscription_ = GameSession::Instance().OnFlameActive.Subscribe([this](bool active) {
    if (Instance == this) SetActiveIfNeeded(*this, active);
  });
  // The generator announces the sections as it builds into them; the flame (Instance) enters.
  sectionSubscription_ =
      Generator::SectionEntered.Subscribe([this](Section& section, float position) {
        if (Instance == this) SetSection(&section, position);
      });
  // The flame (Instance) cries out at every blast.
  detonationSubscription_ = Bomb::Detonating.Subscribe([this](Vector3) {
    if (Instance == this) PlayHit();
  });
  // Children may not count as active yet while this object is being switched on.
  playerLight_ = gameObject()->GetComponentInChildren<Light>(true);
}

void Player::OnDestroy() {
  finishSubscription_.Reset();
  restartSubscription_.Reset();
  flameActiveSubscription_.Reset();
  sectionSubscription_.Reset();
  detonationSubscription_.Reset();
}

void Player::FixedUpdate() {
  GameSession& session = GameSession::Instance();
  // One sample of the input per physics step: the press and the boost below read it.
  session.SampleInput();
  bool pressed = session.IsPressed();
  if (pressed && session.state() == GameState::WaitingToPlay) StartPlay();
  if (session.state() != GameState::Playing || !body) return;

  // The mood face comes back at the first step after a hit-face phase.
  bool hitFacePhase = InHitFacePhase();
  if (!hitFacePhase && wasInHitFacePhase_) UpdateFace();
  wasInHitFacePhase_ = hitFacePhase;

  body->SetDrag(DragMultiplyer * VelocityToDrag.Evaluate(body->velocity().magnitude()));
  if (pressed) {
    body->AddForce({0, Lift});
    if (!hitFacePhase) {
      isAlternative_ = false;
      UpdateFace();
    }
  } else {
    if (!hitFacePhase) {
      isAlternative_ = true;
      UpdateFace();
    }
    body->AddForce({0, DownForce});
  }
  ApplyBoost(Time::time());
  body->AddForce({CurrentSpeed(), 0});
}

// The first press of a round: the flame starts flying and the round clock runs.
void Player::StartPlay() {
  if (body) body->SetIsKinematic(false);
  lastHitBySprinkler_ = Time::time() - 100;
  if (Level* level = Level::Instance.Get()) level->StartRound();
  GameSession::Instance().SetState(GameState::Playing);
  PlayLaugh();
}

void Player::ApplyBoost(float now) {
  if (!IsBoostReadyAt(now)) {
    BoostReadiness.Invoke(false);
    BoostCharge.Invoke(BoostAmountPercentAt(now));
  } else if (GameSession::Instance().IsBoostPressed() && !boostActivated_) {
    boostActivated_ = true;
    boostActivatedTime_ = now;
    Sounds::Play("Boost");
    PlayLaugh();
    BoostReadiness.Invoke(false);
  } else {
    BoostReadiness.Invoke(true);
  }

  if (boostActivated_) {
    if (now - boostActivatedTime_ > BoostDuration)
      boostActivated_ = false;
    else
      body->AddForce({BoostForce, 0});
  }
}

bool Player::IsBoostReadyAt(float now) const {
  return now - boostActivatedTime_ > BoostCooldown + BoostDuration;
}

float Player::BoostAmountPercentAt(float now) const {
  return (now - boostActivatedTime_ - BoostDuration) / BoostCooldown;
}

float Player::CurrentSpeed() const {
  Level* level = Level::Instance.Get();
  Section* section = currentSection_.Get();
  if (!level || !section) return 0;
  float base = level->GetSpeed(section->Speed);
  if (isAngry_) return base + level->SpeedModifierAngry;
  if (Time::time() < lastHitBySprinkler_ + TimeToUseSprinklerSpeed)
    return base + level->SpeedModifierWet;
  return base;
}

void Player::LateUpdate() {
  UpdateLean();
  GameState state = GameSession::Instance().state();
  if (state != GameState::WaitingToPlay && state != GameState::Playing) return;
  if (Level* level = Level::Instance.Get()) {
    level->DistanceTraveled = PositionX() - awakePosition_.x;
    DistanceMeasured.Invoke(level->DistanceTraveled);
  }
  if (isAngry_ && Time::time() - gotAngryAt_ > AngryDuration) MakeScared();
  UpdateSectionTransition();
}

void Player::UpdateLean() {
  rotationSpring_.spring = RotationSpeed;
  rotationSpring_.damp = RotationDamp;
  rotationSpring_.target.x = std::clamp(Velocity().x * kLeanPerVelocity, -kMaxLean, kMaxLean);
  rotationSpring_.Update(Time::deltaTime());
  if (Flame) Flame->SetRotation(rotationSpring_.current.x);
}

void Player::SetSection(Section* section, float position) {
  if (section == currentSection_.Get()) return;
  if (!currentSection_) {
    // The first section of a round takes over at once.
    currentSection_ = section;
    if (section) {
      SetLight(section->LightColor, section->Intensity);
      SectionShown.Invoke(*section);
    }
    return;
  }
  nextSection_ = section;
  nextSectionPosition_ = position;
}

// The light blends over 10 units centred on the boundary; the speed class changes once the
// blend completes, 5 units past it.
void Player::UpdateSectionTransition() {
  Section* next = nextSection_.Get();
  if (!next) return;
  float t = std::clamp((PositionX() - nextSectionPosition_) / kSectionBlendLength + 0.5f, 0.f, 1.f);
  Section* current = currentSection_.Get();
  if (t >= 1 || !current) {
    SetLight(next->LightColor, next->Intensity);
    currentSection_ = next;
    nextSection_ = nullptr;
  } else if (t > 0) {
    SetLight(Color::Lerp(current->LightColor, next->LightColor, t),
             current->Intensity + (next->Intensity - current->Intensity) * t);
    // The room name changes once, as the flame crosses the boundary.
    if (t >= 0.5f && prevLerp_ < 0.5f) SectionShown.Invoke(*next);
  }
  prevLerp_ = t;
}

void Player::SetLight(Color color, float intensity) {
  if (Light* light = playerLight_.Get()) {
    light->color = color;
    light->intensity = intensity;
  }
}

SpeedZone Player::GetCurrentSpeedZone() const {
  Section* section = currentSection_.Get();
  return section ? section->Speed : SpeedZone::Normal;
}

void Player::OnFinish() {
  if (body) {
    body->SetIsKinematic(true);
    body->SetVelocity(Vector2::zero());
  }
  Stopped.Invoke();
}

void Player::OnRestart() {
  boostActivated_ = false;
  currentSection_ = nullptr;
  nextSection_ = nullptr;
  boostActivatedTime_ = -100;
  BoostReadiness.Invoke(true);
  if (body) {
    body->SetIsKinematic(true);
    body->SetVelocity(Vector2::zero());
    body->SetPosition(awakePosition_);
  }
  SetActiveIfNeeded(*gameObject(), true);
  MakeScared();
}

void Player::PlayLaugh() {
  Sounds::PlayAt(RandomNonRepeating(SfxLaugh, lastSfxLaughIndex_), transform().position());
}

void Player::PlayHit() {
  Sounds::PlayAt(RandomNonRepeating(SfxHit, lastSfxHitIndex_), transform().position());
}

void Player::HitBySprinkler() {
  lastHitBySprinkler_ = Time::time();
  MakeScared();
}

void Player::MakeScared() {
  AngryHits = 0;
  isAngry_ = false;
  gotAngryAt_ = 0;
  transform().SetLocalScale(defaultScale_);
  UpdateFace();
}

void Player::MakeAngry() {
  AngryHits = 0;
  isAngry_ = true;
  gotAngryAt_ = Time::time();
  transform().SetLocalScale(defaultScale_);
  UpdateFace();
}

bool Player::InHitFacePhase() const {
  return Time::time() - lastHitFaceChange_ < kHitFacePhase;
}

// faceIndex stays until the next hard knock, so the face keeps its number across the sets.
void Player::UpdateFace() {
  if (InHitFacePhase()) return;
  const std::vector<Ref<Sprite>>& set = isAngry_ ? (isAlternative_ ? AngryFacesAlt : AngryFaces)
                                                 : (isAlternative_ ? FacesAlt : Faces);
  if (set.empty()) return;
  ShowFace(set, faceIndex_ % static_cast<int>(set.size()));
}

void Player::ShowFace(const std::vector<Ref<Sprite>>& set, int index) {
  if (SpriteRenderer* face = Face.Get()) face->sprite = set[static_cast<std::size_t>(index)];
}

void Player::OnCollisionEnter2D(const Collision2D& collision) {
  OnContact(collision);
}

void Player::OnCollisionStay2D(const Collision2D& collision) {
  OnContact(collision);
}

// Sliding along a wall renews lastCollision every step: one knock, however long the slide, and
// every tile touched on the way is tried.
void Player::OnContact(const Collision2D& collision) {
  if (collision.contacts.empty()) return;
  const ContactPoint2D& contact = collision.GetContact(0);
  const Vector3 point = contact.point;
  const float now = Time::time();

  bool caughtFireSfx = false;
  FireSystem* fire = FireSystem::Instance.Get();
  if (fire && fire->SpawnFire(point) && now - lastSpawnFireSfxPlayed_ > kCatchFireSfxInterval) {
    lastSpawnFireSfxPlayed_ = now;
    Sounds::PlayAt(RandomNonRepeating(SfxCatchFire, lastCatchFireIndex_), point);
    caughtFireSfx = true;
  }

  if (now - lastCollision_ > kNewKnockAfter) {
    if (!caughtFireSfx)
      Sounds::PlayAt(RandomNonRepeating(SfxCollidSparkObject, lastSfxCollideSparkIndex_), point);
    if (!isAngry_ && ++AngryHits >= GetsAngryAfterHits) MakeAngry();
  }

  if (contact.normalImpulse > kHardKnockImpulse) ShowHitFace(contact.normal);
  lastCollision_ = now;
}

// Contact normals point at the flame: one pointing left means the knock came from in front.
void Player::ShowHitFace(Vector2 normal) {
  lastHitFaceChange_ = Time::time();
  const std::vector<Ref<Sprite>>& set = isAngry_ ? AngryFaces : HitFaces;
  if (!set.empty()) {
    const int last = static_cast<int>(set.size()) - 1;
    // Range(0, 0) of a one-face set gives that face.
    int index = Vector2::Dot(normal, {-1, 0}) > kHeadOnDot ? last : Random::Range(0, last);
    ShowFace(set, index);
  }
  faceIndex_ = Random::Range(0, kFaceIndexRange);
  PlayHit();
}

Vector2 Player::Position() const {
  if (Rigidbody2D* b = body.Get()) return b->position();
  return transform().position();
}

Vector2 Player::Velocity() const {
  if (Rigidbody2D* b = body.Get()) return b->velocity();
  return Vector2::zero();
}

}  // namespace ember
