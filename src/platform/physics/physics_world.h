#pragma once
// The 2D physics world of the running engine: a system whose FixedStep runs after every
// FixedUpdate of a fixed step. Each step it
//   1. reads moved kinematic/static bodies and static colliders from their transforms and
//      rebuilds changed shapes (a transform whose version did not move is not read at all),
//   2. advances the simulation by the fixed step,
//   3. writes dynamic (and MovePosition-moved) bodies back to their transforms,
//   4. delivers collision and trigger enter / stay / exit messages (pairs at rest, with every
//      body asleep, are passed over until something about them changes).
// Messages go to every Behaviour on the collider's object and, for collisions, on the object
// of the rigid body the collider belongs to (when that is another object); objects that are
// switched off or being destroyed hear nothing. Stay messages pause while every body of a pair
// sleeps. A collider that leaves (switched off, disabled, destroyed) ends its contacts at once
// with exit messages. A trigger on a kinematic body also meets static and kinematic colliders,
// which the simulation itself never pairs.
// Messages go out after the simulation step, never inside it, so a handler may add bodies and
// colliders, instantiate, and switch objects on and off; the new ones join the next step.
// The world is created on first use by a body, a collider or a Physics2D call.
#include <memory>

#include "platform/engine/engine_system.h"
#include "platform/math/vector.h"

namespace ember {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world, created if it has none.
  static PhysicsWorld& Get();
  // The running engine's world, or null when there is no engine or no world yet.
  static PhysicsWorld* Find();

  void FixedStep(float dt) override;
  void OnComponentDestroyed(Component* c) override;

  // Solver iterations per step (more: stiffer stacks, slower steps).
  int velocityIterations = 8;
  int positionIterations = 3;

  int bodyCount() const;      // rigid bodies in the simulation
  int colliderCount() const;  // colliders in the simulation
  int awakeBodyCount() const;

  // The private side, for the physics components and queries in this folder.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace ember
