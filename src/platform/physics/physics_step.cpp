// One physics step: transforms into the simulation, the simulation step, poses back into the
// transforms, our own trigger scan for pairs the simulation never looks at, then the messages.
#include <algorithm>
#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/physics/physics_world_impl.h"

namespace ember {
namespace {

Vector2 Planar(Vector3 v) {
  return {v.x, v.y};
}

class FixtureCollector : public b2QueryCallback {
 public:
  explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(out) { out_.clear(); }
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

}  // namespace

void PhysicsWorld::Impl::Step(float dt, int velocityIterations, int positionIterations) {
  if (!(dt > 0)) return;
  Compact();
  world.SetGravity(ToB2(gravity));
  SyncPoses();
  ApplyMoves(dt);
  ++stepCount;
  world.Step(dt, velocityIterations, positionIterations);
  SyncAfterStep();
  ScanKinematicTriggers();
  DeliverMessages();
  Compact();
}

void PhysicsWorld::Impl::SyncCollider(PhysicsColliderState& cs) {
  const GameObject& go = *cs.gameObject;
  if (go.layer != cs.layer) {
    cs.layer = go.layer;
    for (b2Fixture* f : cs.fixtures) f->Refilter();
  }
  // Nothing on the way up to the root was set since the last look: the pose, scale and parent
  // are exactly what they were.
  const Transform& t = *cs.transform;
  std::uint64_t version = t.hierarchyVersion();
  if (version == cs.syncedVersion) return;
  cs.syncedVersion = version;
  if (t.parent() != cs.builtParent) {
    cs.builtParent = t.parent();
    // Moved under another body (or out from under one): join that one.
    if (ResolveBody(*cs.collider) != (cs.owner ? cs.owner->rb : nullptr)) {
      reparented.push_back(cs.collider);
      return;
    }
  }
  Vector2 scale = Planar(t.lossyScale());
  if (scale != cs.builtScale) {
    cs.shapeDirty = anyShapeDirty = true;
    return;
  }
  if (!cs.owner) {
    // A static collider follows its transform (a chunk moved with everything on it).
    Vector2 p = PlanarPosition(t);
    float rot = t.rotation();
    if (p != cs.builtPosition || rot != cs.builtRotation) {
      if (!AcceptPose(p, rot, cs.refusalLogged, *cs.collider)) return;  // it stays where it was
      WakeTouching(cs);
      cs.body->SetTransform(ToB2(p), rot * kDegToRad);
      WantPairs(cs);
      cs.builtPosition = p;
      cs.builtRotation = rot;
    }
  } else if (!cs.onBodyObject) {
    // A collider on a child object of its body: rebuild when it moved relative to the body.
    const Transform& bodyT = cs.owner->rb->transform();
    Vector2 rel = Planar(bodyT.InverseTransformPoint(t.position()));
    if (rel != cs.builtPosition || t.rotation() - bodyT.rotation() != cs.builtRotation)
      cs.shapeDirty = anyShapeDirty = true;
  }
}

void PhysicsWorld::Impl::SyncBody(PhysicsBodyState& bs) {
  // A sleeping body nobody moved costs this one look.
  const Transform& t = *bs.transform;
  std::uint64_t version = t.hierarchyVersion();
  if (version == bs.syncedVersion) return;
  bs.syncedVersion = version;
  Vector2 p = PlanarPosition(t);
  float rot = t.rotation();
  if (p == bs.syncedPosition && rot == bs.syncedRotation) return;
  if (!AcceptPose(p, rot, bs.refusalLogged, *bs.rb)) return;  // the body stays where it was
  // Game code moved the object: the body jumps there.
  bs.body->SetTransform(ToB2(p), rot * kDegToRad);
  bs.body->SetAwake(true);
  WantPairs(bs);
  MarkSynced(bs);
}

void PhysicsWorld::Impl::SyncPoses() {
  if (matrixChanged) RefilterAll();
  reparented.clear();
  for (auto& cs : colliders) SyncCollider(*cs);
  for (Collider2D* c : reparented) {
    RemoveCollider(c);
    AddCollider(c);
  }
  FlushDirtyShapes();
  for (auto& bs : bodies) SyncBody(*bs);
  freshColliders.clear();
  freshBodies.clear();
}

void PhysicsWorld::Impl::PrepareQueries() {
  // Things made since the last step may have been placed after they joined (a chunk made from
  // a template, then put in its place): read those transforms again.
  reparented.clear();
  for (PhysicsColliderState* cs : freshColliders) SyncCollider(*cs);
  for (Collider2D* c : reparented) {
    RemoveCollider(c);
    AddCollider(c);
  }
  for (PhysicsBodyState* bs : freshBodies) SyncBody(*bs);
  FlushDirtyShapes();
}

void PhysicsWorld::Impl::ApplyMoves(float dt) {
  if (!anyMovePending) return;
  for (auto& owned : bodies) {
    PhysicsBodyState& bs = *owned;
    if (!bs.movePending && !bs.rotatePending) continue;
    b2Body* body = bs.body;
    b2Vec2 target = bs.movePending ? ToB2(bs.moveTarget) : body->GetPosition();
    float angle = bs.rotatePending ? bs.rotateTarget * kDegToRad : body->GetAngle();
    if (body->GetType() == b2_staticBody) {
      body->SetTransform(target, angle);
      WantPairs(bs);
      bs.movePending = bs.rotatePending = false;
      continue;
    }
    // Sweep there in this step so that what lies between is touched on the way.
    bs.velocityBeforeMove = body->GetLinearVelocity();
    bs.angularVelocityBeforeMove = body->GetAngularVelocity();
    float inv = 1.0f / dt;
    if (bs.movePending) body->SetLinearVelocity(inv * (target - body->GetPosition()));
    if (bs.rotatePending) body->SetAngularVelocity((angle - body->GetAngle()) * inv);
    body->SetAwake(true);
  }
}

void PhysicsWorld::Impl::SyncAfterStep() {
  for (auto& owned : bodies) {
    PhysicsBodyState& bs = *owned;
    b2Body* body = bs.body;
    if (body->GetType() == b2_staticBody) continue;
    if (bs.movePending || bs.rotatePending) {
      if (body->GetType() == b2_kinematicBody) {
        // Land exactly on the asked-for pose, not a rounding error away.
        b2Vec2 p = bs.movePending ? ToB2(bs.moveTarget) : body->GetPosition();
        float a = bs.rotatePending ? bs.rotateTarget * kDegToRad : body->GetAngle();
        body->SetTransform(p, a);
      }
      if (bs.movePending) body->SetLinearVelocity(bs.velocityBeforeMove);
      if (bs.rotatePending) body->SetAngularVelocity(bs.angularVelocityBeforeMove);
      bs.movePending = bs.rotatePending = false;
    }
    b2Vec2 p = body->GetPosition();
    float angle = body->GetAngle();
    bool moved = p != bs.writtenPosition;
    bool turned = angle != bs.writtenAngle;
    if (!moved && !turned) {
      // Still where it was written (and so finite); an awake one's pairs are told they stay.
      if (body->IsAwake()) WantPairs(bs);
      continue;
    }
    if (!IsFinite(FromB2(p)) || !IsFinite(angle)) {
      // A force too large for a float flung it to infinity: back to its last pose, at rest.
      // (The flag is cleared only when game code gives the body a finite pose.)
      if (!bs.refusalLogged) LogRefused(*bs.rb, "a step that sent the body to infinity");
      bs.refusalLogged = true;
      body->SetTransform(bs.writtenPosition, bs.writtenAngle);
      body->SetLinearVelocity({0, 0});
      body->SetAngularVelocity(0);
      WantPairs(bs);
      continue;
    }
    // Its pairs are told about (stay), or may have ended (a body that came to rest inside a
    // trigger in this very step).
    WantPairs(bs);
    Transform& t = bs.rb->transform();
    std::uint64_t before = t.hierarchyVersion();
    if (moved) t.SetPosition({p.x, p.y, t.position().z});
    if (turned) t.SetRotation(angle * kRadToDeg);
    MarkSynced(bs);
    // Writing the pose touched neither the parent nor the scale: colliders on the body's own
    // object that were in step before are in step now.
    for (PhysicsColliderState* cs : bs.colliders)
      if (cs->onBodyObject && cs->syncedVersion == before) cs->syncedVersion = bs.syncedVersion;
  }
  anyMovePending = false;  // every move asked for before this step is done
}

void PhysicsWorld::Impl::ScanKinematicTriggers() {
  // The simulation makes no contacts between two bodies that are not dynamic, yet a kinematic
  // trigger (the camera) must still notice static triggers (lane markers) it passes.
  std::vector<b2Fixture*>& found = queryScratch;
  if (kinematicStale) {
    kinematicStale = false;
    kinematicBodies.clear();
    for (auto& owned : bodies)
      if (owned->body->GetType() == b2_kinematicBody) kinematicBodies.push_back(owned.get());
  }
  for (PhysicsBodyState* kinematic : kinematicBodies) {
    PhysicsBodyState& bs = *kinematic;
    const b2Transform& xf = bs.body->GetTransform();
    for (PhysicsColliderState* cs : bs.colliders) {
      for (b2Fixture* f : cs->fixtures) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, xf, 0);
        FixtureCollector collect(found);
        world.QueryAABB(&collect, box);
        for (b2Fixture* g : found) {
          PhysicsColliderState* other = ColliderOf(g);
          if (!other || other->owner == &bs) continue;
          b2Body* gb = g->GetBody();
          if (gb->GetType() == b2_dynamicBody) continue;  // the simulation handles those
          if (gb->GetType() == b2_kinematicBody && other->owner->serial < bs.serial) continue;
          if (!cs->trigger && !other->trigger) continue;
          if (!LayersCollide(cs->layer, other->layer)) continue;
          if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, xf, gb->GetTransform())) continue;
          PairRecord& r = FindOrCreatePair(cs, other);
          r.ownTouchStep = stepCount;
          Want(r);
        }
      }
    }
  }
}

}  // namespace ember
