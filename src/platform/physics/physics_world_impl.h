#pragma once
// Private to the physics layer: the world's bookkeeping around the Box2D world. The .cpp files
// of this folder include it, and bench/round_bench.cpp, which steps the same b2World bare to
// compare its cost with our layer's; nothing else may.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace ember {

class Behaviour;
struct PairRecord;

inline b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Box2D asserts, and so ends the game, on a pose, shape, speed or force that is not finite (a
// value sent to infinity by a bad file, a script or a runaway force). Such values are refused
// before they reach it, with an error naming the object.
inline bool IsFinite(float v) {
  return std::isfinite(v);
}
inline bool IsFinite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
void LogRefused(const Component& who, const std::string& what);
// True when the pose is finite. Otherwise logs its refusal, once until a finite pose comes
// (`logged` remembers), so that an object stuck at infinity does not log every step.
bool AcceptPose(Vector2 position, float degrees, bool& logged, const Component& who);

// The fields read in every step for every body and collider come first, so that a sleeping one
// costs a single cache line here.
struct PhysicsBodyState {
  b2Body* body = nullptr;
  const Transform* transform = nullptr;  // the body's object's
  std::uint64_t syncedVersion = 0;       // the transform's hierarchyVersion() at syncedPosition
  // The simulation's pose as last written to the transform.
  b2Vec2 writtenPosition{0, 0};
  float writtenAngle = 0;
  bool movePending = false;
  bool rotatePending = false;
  bool refusalLogged = false;  // see AcceptPose
  // The transform's pose as last read or written by the world; a difference means game code
  // moved the object.
  Vector2 syncedPosition{};
  float syncedRotation = 0;
  Rigidbody2D* rb = nullptr;
  PhysicsWorld::Impl* world = nullptr;
  std::size_t index = 0;  // in Impl::bodies
  std::uint32_t serial = 0;
  std::vector<PhysicsColliderState*> colliders;
  Vector2 moveTarget{};
  float rotateTarget = 0;
  b2Vec2 velocityBeforeMove{0, 0};
  float angularVelocityBeforeMove = 0;
};

struct PhysicsColliderState {
  const GameObject* gameObject = nullptr;  // the collider's
  const Transform* transform = nullptr;    // the collider's object's
  // The transform's hierarchyVersion() when it was last compared with the built pose below:
  // while it stays, nothing needs comparing.
  std::uint64_t syncedVersion = 0;
  int layer = 0;
  bool trigger = false;
  bool shapeDirty = false;
  bool onBodyObject = false;   // on the same object as its rigid body
  bool refusalLogged = false;  // see AcceptPose
  Collider2D* collider = nullptr;
  PhysicsBodyState* owner = nullptr;  // null: a static collider on its own static body
  b2Body* body = nullptr;             // the owner's body or the own static body
  std::vector<b2Fixture*> fixtures;
  std::vector<PairRecord*> pairs;  // every contact record this collider is part of
  std::size_t index = 0;           // in Impl::colliders
  std::uint32_t serial = 0;
  // What the shape was built for: the world pose (static colliders) or the pose relative to the
  // body (colliders on child objects), and the world scale.
  Vector2 builtPosition{};
  float builtRotation = 0;
  Vector2 builtScale{1, 1};
  const Transform* builtParent = nullptr;  // a new parent may mean another body
};

// One touching simulation contact of a pair, with the impulses the solver reported for it in
// the step (the regular solve and, for fast bodies, the time-of-impact solve add up).
struct ContactRef {
  b2Contact* contact = nullptr;
  std::uint64_t impulseStep = 0;
  float normalImpulse[b2_maxManifoldPoints] = {};
  float tangentImpulse[b2_maxManifoldPoints] = {};
};

// Two colliders that touch (or did until this step).
struct PairRecord {
  PhysicsColliderState* a = nullptr;  // the lower serial
  PhysicsColliderState* b = nullptr;
  std::uint64_t key = 0;
  std::size_t slot = 0;              // in Impl::pairs
  std::vector<ContactRef> contacts;  // touching simulation contacts between their shapes
  std::uint64_t ownTouchStep = 0;    // step in which our own kinematic scan saw them overlap
  bool trigger = false;
  bool reported = false;  // enter delivered, exit not yet
  std::uint8_t told = 0;  // bit per side (a, b) that has heard the enter
  bool dead = false;
};

struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter {
  Impl();
  ~Impl() override;

  // Settings.
  Vector2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  std::uint32_t ignoreMask[Physics2D::kLayerCount] = {};  // bit b of [a]: a and b pass through

  b2World world{b2Vec2(0, -9.81f)};
  std::vector<std::unique_ptr<PhysicsBodyState>> bodies;
  std::vector<std::unique_ptr<PhysicsColliderState>> colliders;
  std::unordered_map<std::uint64_t, PairRecord> pairMap;
  std::vector<PairRecord*> pairs;  // in order of first touch
  // Per pair (same index): whether the next delivery has to look at it. A pair is left alone
  // only once a look found it resting (entered, touching, every body asleep, no scan of ours
  // involved); whatever could change that marks it again (see Want).
  std::vector<std::uint8_t> pairWanted;
  std::uint32_t nextSerial = 1;
  std::uint64_t stepCount = 0;
  bool anyShapeDirty = false;
  bool anyMovePending = false;  // some body has a MovePosition / MoveRotation waiting
  bool matrixChanged = false;
  int deadPairs = 0;  // retired records waiting for Compact
  std::vector<b2Fixture*> queryScratch;
  // Joined since the last step.
  std::vector<PhysicsColliderState*> freshColliders;
  std::vector<PhysicsBodyState*> freshBodies;
  // Kinematic bodies in the order of `bodies`, for the trigger scan; rebuilt when stale.
  std::vector<PhysicsBodyState*> kinematicBodies;
  bool kinematicStale = true;

  // Scratch for message delivery, one slot per nesting level (handlers may cause exits).
  struct Scratch {
    Collision2D collision;
    std::vector<Behaviour*> receivers;
  };
  std::vector<std::unique_ptr<Scratch>> scratch;
  int depth = 0;

  // ---- membership (physics_world.cpp) ----
  PhysicsBodyState* EnsureBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void RebuildShapes(PhysicsColliderState& cs);
  void ApplyMass(PhysicsBodyState& bs);
  void ApplyBodyType(PhysicsBodyState& bs);
  void FlushDirtyShapes();
  void RefilterAll();
  // Moves the colliders below `rb` that belong to it onto its new body.
  void ReattachColliders(Rigidbody2D* rb);

  // ---- stepping (physics_step.cpp) ----
  void Step(float dt, int velocityIterations, int positionIterations);
  // Reads moved transforms: static colliders, changed shapes and layers, teleported bodies.
  void SyncPoses();
  void SyncCollider(PhysicsColliderState& cs);
  void SyncBody(PhysicsBodyState& bs);
  // Wakes whatever rests on the collider's shapes (they are about to move or change).
  void WakeTouching(PhysicsColliderState& cs);
  std::vector<Collider2D*> reparented;  // scratch of SyncPoses
  // Before a query outside the step: shapes changed and things added since the last step.
  void PrepareQueries();
  void ApplyMoves(float dt);
  void SyncAfterStep();
  // Remembers `bs`'s present pose as the one both sides agree on.
  void MarkSynced(PhysicsBodyState& bs);
  void ScanKinematicTriggers();
  void DeliverMessages();
  void Compact();

  // ---- contacts (physics_contacts.cpp) ----
  PairRecord& FindOrCreatePair(PhysicsColliderState* x, PhysicsColliderState* y);
  PairRecord* FindPair(PhysicsColliderState* x, PhysicsColliderState* y);
  // The record of a Box2D contact (and, when asked, its pair); null when it is not tracked.
  ContactRef* FindContact(b2Contact* contact, PairRecord** pair);
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  bool LayersCollide(int layerA, int layerB) const {
    return (ignoreMask[layerA & 31] & (1u << (layerB & 31))) == 0;
  }
  bool TouchingNow(PairRecord& r) const;
  bool AnyAwake(const PairRecord& r) const;
  enum class Phase { Enter, Stay, Exit };
  void Deliver(PairRecord& r, Phase phase);
  // An exit to one side of a pair that is already gone.
  void TellExit(Collider2D* self, Rigidbody2D* selfBody, Collider2D* other, Rigidbody2D* otherBody,
                bool trigger, const Collision2D* last);
  // Ends every pair of the collider (exit messages for those that were reported).
  void DropPairs(PhysicsColliderState& cs);
  // The pair, or every pair of the collider or body, must be looked at in the next delivery
  // (or later in the running one): something that decides its messages may have changed.
  void Want(PairRecord& r) { pairWanted[r.slot] = 1; }
  void WantPairs(const PhysicsColliderState& cs) {
    for (PairRecord* r : cs.pairs) Want(*r);
  }
  void WantPairs(const PhysicsBodyState& bs) {
    for (const PhysicsColliderState* cs : bs.colliders) WantPairs(*cs);
  }
  // Every pair of whatever owns the simulation body (it woke, moved or lost contacts).
  void WantPairs(b2Body* body);
  // True when a look found nothing to tell and nothing will change until something is marked.
  bool Resting(const PairRecord& r) const;
  Scratch& PushScratch();
  void PopScratch() { --depth; }
  void FillCollision(Collision2D& out, const PairRecord& r, const PhysicsColliderState& self,
                     const PhysicsColliderState& other, bool withContacts);
};

inline PhysicsColliderState* ColliderOf(b2Fixture* f) {
  // Box2D keeps a fixture's user data as an integer; ours is always the collider's state.
  return reinterpret_cast<PhysicsColliderState*>(  // NOLINT(performance-no-int-to-ptr)
      f->GetUserData().pointer);
}

// The nearest enabled rigid body on the collider's object or above it.
Rigidbody2D* ResolveBody(const Collider2D& c);
// True when the component is still part of its object (not waiting to be destroyed).
bool StillAttached(const Component& c);
// Pose of a transform in the plane.
Vector2 PlanarPosition(const Transform& t);

// The present engine's physics world, or null when none was made (nothing to tell it then).
inline PhysicsWorld::Impl* FindWorldImpl() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? &w->impl() : nullptr;
}

}  // namespace ember
