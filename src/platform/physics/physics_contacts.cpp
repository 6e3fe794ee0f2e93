// Contact bookkeeping: which colliders touch, and the enter / stay / exit messages about them.
#include <algorithm>

#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/physics/physics_world_impl.h"

namespace ember {
namespace {

std::uint64_t PairKey(const PhysicsColliderState* x, const PhysicsColliderState* y) {
  std::uint32_t lo = std::min(x->serial, y->serial), hi = std::max(x->serial, y->serial);
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

void Unlink(PhysicsColliderState* cs, PairRecord* r) {
  if (!cs) return;
  auto& list = cs->pairs;
  auto it = std::find(list.begin(), list.end(), r);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}

Rigidbody2D* BodyOf(const PhysicsColliderState& cs) {
  return cs.owner ? cs.owner->rb : nullptr;
}

bool Awake(const b2Body* body) {
  return body && body->GetType() != b2_staticBody && body->IsAwake();
}

// What a message needs to know about a pair, captured while both sides still exist.
struct PairView {
  Collider2D* a;
  Collider2D* b;
  Rigidbody2D* rbA;
  Rigidbody2D* rbB;
  bool trigger;
};

}  // namespace

PairRecord* PhysicsWorld::Impl::FindPair(PhysicsColliderState* x, PhysicsColliderState* y) {
  auto it = pairMap.find(PairKey(x, y));
  return it == pairMap.end() ? nullptr : &it->second;
}

PairRecord& PhysicsWorld::Impl::FindOrCreatePair(PhysicsColliderState* x, PhysicsColliderState* y) {
  std::uint64_t key = PairKey(x, y);
  auto [it, created] = pairMap.try_emplace(key);
  PairRecord& r = it->second;
  if (created) {
    if (x->serial > y->serial) std::swap(x, y);
    r.a = x;
    r.b = y;
    r.key = key;
    r.trigger = x->trigger || y->trigger;
    x->pairs.push_back(&r);
    y->pairs.push_back(&r);
    pairs.push_back(&r);
  }
  return r;
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  PhysicsColliderState* x = ColliderOf(contact->GetFixtureA());
  PhysicsColliderState* y = ColliderOf(contact->GetFixtureB());
  if (!x || !y || x == y) return;
  FindOrCreatePair(x, y).contacts.push_back(contact);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  PhysicsColliderState* x = ColliderOf(contact->GetFixtureA());
  PhysicsColliderState* y = ColliderOf(contact->GetFixtureB());
  if (!x || !y) return;
  PairRecord* r = FindPair(x, y);
  if (!r) return;
  auto it = std::find(r->contacts.begin(), r->contacts.end(), contact);
  if (it != r->contacts.end()) {
    *it = r->contacts.back();
    r->contacts.pop_back();
  }
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  PhysicsColliderState* x = ColliderOf(fixtureA);
  PhysicsColliderState* y = ColliderOf(fixtureB);
  if (!x || !y) return true;
  return LayersCollide(x->layer, y->layer);
}

bool PhysicsWorld::Impl::AnyAwake(const PairRecord& r) const {
  return Awake(r.a->body) || Awake(r.b->body);
}

bool PhysicsWorld::Impl::TouchingNow(PairRecord& r) const {
  if (r.ownTouchStep == stepCount) return true;
  if (r.contacts.empty()) return false;
  if (!r.trigger || AnyAwake(r)) return true;
  // Nothing on either side moved in the simulation, so the simulation did not look at this
  // contact: a sleeping body teleported out of a trigger still reads as touching. Test the
  // shapes themselves.
  for (b2Contact* c : r.contacts) {
    const b2Fixture* fa = c->GetFixtureA();
    const b2Fixture* fb = c->GetFixtureB();
    if (b2TestOverlap(fa->GetShape(), c->GetChildIndexA(), fb->GetShape(), c->GetChildIndexB(),
                      fa->GetBody()->GetTransform(), fb->GetBody()->GetTransform()))
      return true;
  }
  return false;
}

PhysicsWorld::Impl::Scratch& PhysicsWorld::Impl::PushScratch() {
  if (depth == static_cast<int>(scratch.size())) scratch.push_back(std::make_unique<Scratch>());
  return *scratch[static_cast<std::size_t>(depth++)];
}

void PhysicsWorld::Impl::FillCollision(Collision2D& out, const PairRecord& r,
                                       const PhysicsColliderState& self,
                                       const PhysicsColliderState& other, bool withContacts) {
  out.collider = other.collider;
  out.otherCollider = self.collider;
  out.rigidbody = BodyOf(other);
  out.otherRigidbody = BodyOf(self);
  out.gameObject = out.rigidbody ? out.rigidbody->gameObject() : other.collider->gameObject();
  out.transform = &out.gameObject->transform();
  b2Vec2 vOther = other.owner ? other.owner->body->GetLinearVelocity() : b2Vec2(0, 0);
  b2Vec2 vSelf = self.owner ? self.owner->body->GetLinearVelocity() : b2Vec2(0, 0);
  out.relativeVelocity = FromB2(vOther - vSelf);
  out.contacts.clear();
  if (!withContacts) return;
  for (b2Contact* c : r.contacts) {
    const b2Manifold* m = c->GetManifold();
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // The simulation's normal points from its first shape to its second; ours points at the
    // receiver.
    bool selfIsFirst = ColliderOf(c->GetFixtureA()) == &self;
    Vector2 normal = FromB2(selfIsFirst ? -wm.normal : wm.normal);
    for (int i = 0; i < m->pointCount; ++i) {
      ContactPoint2D p;
      p.point = FromB2(wm.points[i]);
      p.normal = normal;
      p.normalImpulse = m->points[i].normalImpulse;
      p.tangentImpulse = m->points[i].tangentImpulse;
      p.separation = wm.separations[i];
      out.contacts.push_back(p);
    }
  }
}

namespace {

// Every behaviour on the side's collider object and, for collisions, on its body's object.
void GatherReceivers(std::vector<Behaviour*>& out, Collider2D* collider, Rigidbody2D* rb,
                     bool trigger) {
  out.clear();
  GameObject* go = collider->gameObject();
  go->GetComponents(out);
  if (!trigger && rb && rb->gameObject() != go) rb->gameObject()->GetComponents(out);
}

}  // namespace

void PhysicsWorld::Impl::Deliver(PairRecord& r, Phase phase) {
  PhysicsColliderState* sides[2] = {r.a, r.b};
  for (int s = 0; s < 2 && !r.dead; ++s) {
    PhysicsColliderState& self = *sides[s];
    PhysicsColliderState& other = *sides[1 - s];
    Scratch& scratch = PushScratch();
    GatherReceivers(scratch.receivers, self.collider, BodyOf(self), r.trigger);
    if (r.trigger) {
      Collider2D& otherCollider = *other.collider;
      for (Behaviour* b : scratch.receivers) {
        if (r.dead) break;
        switch (phase) {
          case Phase::Enter:
            b->OnTriggerEnter2D(otherCollider);
            break;
          case Phase::Stay:
            b->OnTriggerStay2D(otherCollider);
            break;
          case Phase::Exit:
            b->OnTriggerExit2D(otherCollider);
            break;
        }
      }
    } else {
      FillCollision(scratch.collision, r, self, other, phase != Phase::Exit);
      for (Behaviour* b : scratch.receivers) {
        if (r.dead) break;
        switch (phase) {
          case Phase::Enter:
            b->OnCollisionEnter2D(scratch.collision);
            break;
          case Phase::Stay:
            b->OnCollisionStay2D(scratch.collision);
            break;
          case Phase::Exit:
            b->OnCollisionExit2D(scratch.collision);
            break;
        }
      }
    }
    PopScratch();
  }
}

void PhysicsWorld::Impl::DropPairs(PhysicsColliderState& cs) {
  // Capture what the exit messages need, retire the records, then tell.
  std::vector<PairView> exits;
  std::vector<PairRecord*> mine;
  mine.swap(cs.pairs);
  for (PairRecord* r : mine) {
    if (r->dead) continue;
    PhysicsColliderState* other = r->a == &cs ? r->b : r->a;
    if (r->reported)
      exits.push_back({r->a->collider, r->b->collider, BodyOf(*r->a), BodyOf(*r->b), r->trigger});
    r->dead = true;
    r->reported = false;
    r->contacts.clear();
    Unlink(other, r);
    ++deadPairs;
  }
  // The leaving collider's body is already gone; its own velocity reads as zero.
  for (const PairView& v : exits) {
    Collider2D* cols[2] = {v.a, v.b};
    Rigidbody2D* rbs[2] = {v.rbA, v.rbB};
    for (int s = 0; s < 2; ++s) {
      Scratch& scratch = PushScratch();
      GatherReceivers(scratch.receivers, cols[s], rbs[s], v.trigger);
      Collision2D& col = scratch.collision;
      if (!v.trigger) {
        col = Collision2D{};
        col.collider = cols[1 - s];
        col.otherCollider = cols[s];
        col.rigidbody = rbs[1 - s];
        col.otherRigidbody = rbs[s];
        col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : col.collider->gameObject();
        col.transform = &col.gameObject->transform();
      }
      for (Behaviour* b : scratch.receivers) {
        if (v.trigger)
          b->OnTriggerExit2D(*cols[1 - s]);
        else
          b->OnCollisionExit2D(col);
      }
      PopScratch();
    }
  }
}

void PhysicsWorld::Impl::DeliverMessages() {
  std::size_t n = pairs.size();
  for (std::size_t i = 0; i < n; ++i) {
    PairRecord& r = *pairs[i];
    if (r.dead) continue;
    bool now = TouchingNow(r);
    if (now && !r.reported) {
      r.reported = true;
      Deliver(r, Phase::Enter);
    } else if (now) {
      // Like the engine we mimic: no stay messages while everything in the pair sleeps.
      if (AnyAwake(r)) Deliver(r, Phase::Stay);
    } else if (r.reported) {
      r.reported = false;
      Deliver(r, Phase::Exit);
    }
    if (!r.dead && !r.reported && r.contacts.empty() && r.ownTouchStep != stepCount) {
      r.dead = true;
      Unlink(r.a, &r);
      Unlink(r.b, &r);
      ++deadPairs;
    }
  }
}

void PhysicsWorld::Impl::Compact() {
  if (deadPairs == 0) return;
  deadPairs = 0;
  std::size_t keep = 0;
  for (PairRecord* r : pairs) {
    if (r->dead) continue;
    pairs[keep++] = r;
  }
  pairs.resize(keep);
  for (auto it = pairMap.begin(); it != pairMap.end();)
    it = it->second.dead ? pairMap.erase(it) : std::next(it);
}

}  // namespace ember
