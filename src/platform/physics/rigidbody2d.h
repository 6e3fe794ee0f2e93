#pragma once
// Rigidbody2D: puts its object under the 2D physics. Dynamic bodies move under gravity, forces
// and contacts and write their pose to the transform after every physics step; kinematic bodies
// move only where they are told (velocity or MovePosition); static bodies never move.
// Colliders on the object and on its children (down to the next body) belong to this body.
#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace ember {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Force: continuous, scaled by the step length (newtons). Impulse: an instant change of momentum.
enum class ForceMode2D { Force = 0, Impulse = 1 };

// How the body sleeps when it enters the world: never, awake, or already asleep until touched.
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };

}  // namespace ember

EMBER_ENUM_NAMES(ember::RigidbodyType2D, "Dynamic", "Kinematic", "Static");
EMBER_ENUM_NAMES(ember::ForceMode2D, "Force", "Impulse");
EMBER_ENUM_NAMES(ember::RigidbodySleepMode2D, "NeverSleep", "StartAwake", "StartAsleep");

namespace ember {

class Collider2D;
class PhysicsWorld;
struct PhysicsBodyState;

class Rigidbody2D final : public Component {
  EMBER_COMPONENT(Rigidbody2D)

  template <class V>
  void Fields(V& v) {
    v("bodyType", bodyType_);
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("gravityScale", gravityScale_);
    v("sleepMode", sleepMode_);
    v("freezeRotation", freezeRotation_);
  }

  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  // May change at any time: the flame waits kinematic and turns dynamic on the first press.
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
  }

  // The whole body's mass in kilograms, spread over its colliders by their area.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Fraction of the velocity removed per second: each step v *= 1 / (1 + dt * drag).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void SetSleepMode(RigidbodySleepMode2D mode);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // World pose of the body. Setting it teleports the body and its object at once.
  Vector2 position() const;
  void SetPosition(Vector2 position);
  float rotation() const;  // degrees, counter-clockwise
  void SetRotation(float degrees);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  // Torque in newton-metres (Force) or an angular impulse (Impulse).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // Moves the body to `position` / `degrees` during the next physics step, sweeping through what
  // lies between (contacts and triggers on the way are reported). Meant for kinematic bodies.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  // True while the body takes part in the simulation (its object is active and it is enabled).
  bool simulated() const { return state_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
  bool freezeRotation_ = false;
  // Values asked for while the body is out of the world; applied when it enters.
  Vector2 pendingVelocity_{};
  float pendingAngularVelocity_ = 0;
  bool pendingSleep_ = false;
  PhysicsBodyState* state_ = nullptr;  // owned by the world while simulated
};

}  // namespace ember
