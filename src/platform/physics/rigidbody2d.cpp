/*
 * Keeps a body's settings in the component and passes them on to its Box2D body for as long as
 * state_ is set. Setters that take numbers first refuse what Box2D cannot take, before a field or
 * the simulation changes. Without a state, pose calls work on the transform, and velocity and
 * sleep go to pending fields that the getters read back. Angles are degrees on this side and
 * radians in Box2D. Calls that may wake or move a live body end by marking its contact pairs,
 * because message delivery passes over pairs it has found at rest.
 */
#include "platform/physics/rigidbody2d.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world_impl.h"

namespace ember {
namespace {

std::string Text(float v) {
  return std::to_string(v);
}
std::string Text(Vector2 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// A value a script hands the body that Box2D cannot take (it asserts on them) is not passed on.
template <class T>
bool Refused(const Rigidbody2D& rb, bool valid, const char* what, T value) {
  // T picks the Text overload, and the message is put together only when the value is refused.
  if (!valid) LogRefused(rb, std::string(what) + " " + Text(value));
  return !valid;
}

// The body woke, moved or will: its pairs' messages have to be worked out again.
void Stirred(PhysicsBodyState* state) {
  if (state) state->world->WantPairs(*state);
}

}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  // The world is looked up with Find, not Get, so destroying a body never creates a world, and
  // nothing is done once the engine or its world is gone.
  if (state_)
    if (PhysicsWorld::Impl* w = FindWorldImpl()) w->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
  if (Engine::Exists()) PhysicsWorld::Get().impl().EnsureBody(this);
}

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld::Impl* w = FindWorldImpl()) w->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  // Stored first: ApplyBodyType is handed only the state and can learn the new type just through
  // the component.
  bodyType_ = type;
  if (state_)
    if (PhysicsWorld::Impl* w = FindWorldImpl()) w->ApplyBodyType(*state_);
}

void Rigidbody2D::SetMass(float mass) {
  if (Refused(*this, IsFinite(mass), "mass", mass)) return;
  mass_ = mass;
  if (state_)
    if (PhysicsWorld::Impl* w = FindWorldImpl()) w->ApplyMass(*state_);
}

void Rigidbody2D::SetDrag(float drag) {
  // A negative drag would speed the body up: with a step of 0.02, drag 2 multiplies the velocity
  // by 1 / 1.04, but -2 by 1 / 0.96.
  if (Refused(*this, IsFinite(drag) && drag >= 0, "drag", drag)) return;
  drag_ = drag;
  if (state_) state_->body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (Refused(*this, IsFinite(drag) && drag >= 0, "angularDrag", drag)) return;
  angularDrag_ = drag;
  if (state_) state_->body->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (Refused(*this, IsFinite(scale), "gravityScale", scale)) return;
  gravityScale_ = scale;
  if (state_) state_->body->SetGravityScale(scale);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
  sleepMode_ = mode;
  if (!state_) return;
  // On a live body the two Start modes do the same: they permit sleep without causing it.
  // Forbidding sleep makes Box2D wake the body.
  state_->body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
  Stirred(state_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!state_) return;
  state_->body->SetFixedRotation(freeze);
  // Must follow SetFixedRotation, which makes Box2D recompute the mass from the fixtures'
  // densities.
  if (PhysicsWorld::Impl* w = FindWorldImpl()) w->ApplyMass(*state_);
}

Vector2 Rigidbody2D::position() const {
  if (state_) return FromB2(state_->body->GetPosition());
  return PlanarPosition(transform());
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (Refused(*this, IsFinite(p), "position", p)) return;
  Transform& t = transform();
  // The plane has no depth, so the object keeps its own z.
  t.SetPosition({p.x, p.y, t.position().z});
  if (!state_) return;
  state_->body->SetTransform(ToB2(p), state_->body->GetAngle());
  // A MovePosition still waiting would pull the body away from here in the next step. A waiting
  // MoveRotation stays.
  state_->movePending = false;
  // Comes after both the transform and the body are set, so that the next sync does not take this
  // change for a move made by game code.
  if (PhysicsWorld::Impl* w = FindWorldImpl()) w->MarkSynced(*state_);
  Stirred(state_);
}

float Rigidbody2D::rotation() const {
  if (state_) return state_->body->GetAngle() * kRadToDeg;
  return transform().rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
  if (Refused(*this, IsFinite(degrees), "rotation", degrees)) return;
  transform().SetRotation(degrees);
  if (!state_) return;
  state_->body->SetTransform(state_->body->GetPosition(), degrees * kDegToRad);
  state_->rotatePending = false;
  if (PhysicsWorld::Impl* w = FindWorldImpl()) w->MarkSynced(*state_);
  Stirred(state_);
}

Vector2 Rigidbody2D::velocity() const {
  if (state_) return FromB2(state_->body->GetLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (Refused(*this, IsFinite(v), "velocity", v)) return;
  if (state_) {
    // Box2D wakes the body for a velocity other than zero; setting zero leaves a sleeper asleep.
    state_->body->SetLinearVelocity(ToB2(v));
    Stirred(state_);
  } else {
    pendingVelocity_ = v;
  }
}

float Rigidbody2D::angularVelocity() const {
  if (state_) return state_->body->GetAngularVelocity() * kRadToDeg;
  return pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (Refused(*this, IsFinite(degreesPerSecond), "angularVelocity", degreesPerSecond)) return;
  if (state_) {
    state_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    Stirred(state_);
  } else {
    pendingAngularVelocity_ = degreesPerSecond;
  }
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Unlike a velocity, a force given outside the simulation is dropped, and without a log entry,
  // since the state is tested first.
  if (!state_ || Refused(*this, IsFinite(force), "force", force)) return;
  // An impulse changes the velocity at once, a force during the next step: on 2 kg, an impulse of
  // 10 adds 5 m/s, while a force of 10 over 0.02 s adds 0.1. The true wakes the body; Box2D
  // ignores forces on sleeping ones.
  if (mode == ForceMode2D::Impulse)
    state_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    state_->body->ApplyForceToCenter(ToB2(force), true);
  Stirred(state_);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!state_ || Refused(*this, IsFinite(force), "force", force) ||
      Refused(*this, IsFinite(worldPoint), "the point of a force", worldPoint))
    return;
  // Off the centre of mass this also turns the body: (0, 10) applied 2 to the right of it gives a
  // torque of 20, counter-clockwise.
  if (mode == ForceMode2D::Impulse)
    state_->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else
    state_->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
  Stirred(state_);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!state_ || Refused(*this, IsFinite(torque), "torque", torque)) return;
  if (mode == ForceMode2D::Impulse)
    state_->body->ApplyAngularImpulse(torque, true);
  else
    state_->body->ApplyTorque(torque, true);
  Stirred(state_);
}

void Rigidbody2D::MovePosition(Vector2 p) {
  if (Refused(*this, IsFinite(p), "position", p)) return;
  if (!state_) {
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
    return;
  }
  // Only the target is noted here, so position() keeps its old value until the step, and a second
  // call before then replaces the first.
  state_->movePending = true;
  state_->moveTarget = p;
  state_->world->anyMovePending = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (Refused(*this, IsFinite(degrees), "rotation", degrees)) return;
  if (!state_) {
    transform().SetRotation(degrees);
    return;
  }
  state_->rotatePending = true;
  state_->rotateTarget = degrees;
  state_->world->anyMovePending = true;
}

void Rigidbody2D::Sleep() {
  if (state_) {
    // Box2D also clears the body's velocities and gathered forces here, so waking it later does
    // not resume the motion.
    state_->body->SetAwake(false);
    Stirred(state_);
  } else {
    pendingSleep_ = true;
  }
}

void Rigidbody2D::WakeUp() {
  if (state_) {
    state_->body->SetAwake(true);
    Stirred(state_);
  } else {
    pendingSleep_ = false;
  }
}

bool Rigidbody2D::IsSleeping() const {
  if (state_) return !state_->body->IsAwake();
  return pendingSleep_;
}

}  // namespace ember
