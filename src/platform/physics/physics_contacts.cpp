// Contact bookkeeping: which colliders touch, and the enter / stay / exit messages about them.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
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
    r.slot = pairs.size();
    pairs.push_back(&r);
    pairWanted.push_back(1);
  }
  return r;
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  PhysicsColliderState* x = ColliderOf(contact->GetFixtureA());
  PhysicsColliderState* y = ColliderOf(contact->GetFixtureB());
  if (!x || !y || x == y) return;
  ContactRef ref;
  ref.contact = contact;
  PairRecord& r = FindOrCreatePair(x, y);
  r.contacts.push_back(ref);
  Want(r);
}

ContactRef* PhysicsWorld::Impl::FindContact(b2Contact* contact, PairRecord** pair) {
  PhysicsColliderState* x = ColliderOf(contact->GetFixtureA());
  PhysicsColliderState* y = ColliderOf(contact->GetFixtureB());
  if (!x || !y) return nullptr;
  PairRecord* r = FindPair(x, y);
  if (!r) return nullptr;
  for (ContactRef& ref : r->contacts) {
    if (ref.contact != contact) continue;
    if (pair) *pair = r;
    return &ref;
  }
  return nullptr;
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  PairRecord* r = nullptr;
  ContactRef* ref = FindContact(contact, &r);
  if (!ref) return;
  *ref = r->contacts.back();
  r->contacts.pop_back();
  // A touching contact taken away (a shape or body removed, a type changed) wakes both bodies.
  WantPairs(contact->GetFixtureA()->GetBody());
  WantPairs(contact->GetFixtureB()->GetBody());
}

void PhysicsWorld::Impl::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  ContactRef* ref = FindContact(contact, nullptr);
  if (!ref) return;
  if (ref->impulseStep != stepCount) {
    ref->impulseStep = stepCount;
    std::fill(std::begin(ref->normalImpulse), std::end(ref->normalImpulse), 0.0f);
    std::fill(std::begin(ref->tangentImpulse), std::end(ref->tangentImpulse), 0.0f);
  }
  for (int i = 0; i < impulse->count && i < b2_maxManifoldPoints; ++i) {
    ref->normalImpulse[i] += impulse->normalImpulses[i];
    ref->tangentImpulse[i] += impulse->tangentImpulses[i];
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

bool PhysicsWorld::Impl::Resting(const PairRecord& r) const {
  return r.reported && !r.contacts.empty() && r.ownTouchStep != stepCount && !AnyAwake(r);
}

bool PhysicsWorld::Impl::TouchingNow(PairRecord& r) const {
  if (r.ownTouchStep == stepCount) return true;
  if (r.contacts.empty()) return false;
  if (!r.trigger || AnyAwake(r)) return true;
  // Nothing on either side moved in the simulation, so the simulation did not look at this
  // contact: a sleeping body teleported out of a trigger still reads as touching. Test the
  // shapes themselves.
  for (const ContactRef& ref : r.contacts) {
    b2Contact* c = ref.contact;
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
  for (const ContactRef& ref : r.contacts) {
    b2Contact* c = ref.contact;
    const b2Manifold* m = c->GetManifold();
    // Impulses of this step as the solver reported them; a contact that began in a
    // time-of-impact solve has none in its manifold.
    bool reported = ref.impulseStep == stepCount;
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
      p.normalImpulse = reported ? ref.normalImpulse[i] : m->points[i].normalImpulse;
      p.tangentImpulse = reported ? ref.tangentImpulse[i] : m->points[i].tangentImpulse;
      p.separation = wm.separations[i];
      out.contacts.push_back(p);
    }
  }
}

namespace {

// Whether the object can hear messages: switched on, and neither it nor a parent on its way
// out (when the engine shuts down, every object is, and nobody is told about the others).
bool Listening(const GameObject* go) {
  if (!go->activeInHierarchy()) return false;
  for (const Transform* t = &go->transform(); t; t = t->parent())
    if (t->gameObject()->destroyPending()) return false;
  return true;
}

// Every behaviour on the side's collider object and, for collisions, on its body's object.
void GatherReceivers(std::vector<Behaviour*>& out, Collider2D* collider, Rigidbody2D* rb,
                     bool trigger) {
  out.clear();
  GameObject* go = collider->gameObject();
  if (Listening(go)) go->GetComponents(out);
  if (!trigger && rb && rb->gameObject() != go && Listening(rb->gameObject()))
    rb->gameObject()->GetComponents(out);
}

const char* MessageName(PhysicsWorld::Impl::Phase phase, bool trigger) {
  using Phase = PhysicsWorld::Impl::Phase;
  switch (phase) {
    case Phase::Enter:
      return trigger ? "OnTriggerEnter2D" : "OnCollisionEnter2D";
    case Phase::Stay:
      return trigger ? "OnTriggerStay2D" : "OnCollisionStay2D";
    case Phase::Exit:
      return trigger ? "OnTriggerExit2D" : "OnCollisionExit2D";
  }
  return "a physics message";
}

// The receivers were gathered before the first call, so none may be freed while they hear.
void Call(Behaviour* b, PhysicsWorld::Impl::Phase phase, bool trigger, Collider2D& other,
          const Collision2D& collision) {
  using Phase = PhysicsWorld::Impl::Phase;
  Engine::CallbackScope scope(MessageName(phase, trigger));
  if (trigger) {
    switch (phase) {
      case Phase::Enter:
        return b->OnTriggerEnter2D(other);
      case Phase::Stay:
        return b->OnTriggerStay2D(other);
      case Phase::Exit:
        return b->OnTriggerExit2D(other);
    }
  }
  switch (phase) {
    case Phase::Enter:
      return b->OnCollisionEnter2D(collision);
    case Phase::Stay:
      return b->OnCollisionStay2D(collision);
    case Phase::Exit:
      return b->OnCollisionExit2D(collision);
  }
}

}  // namespace

void PhysicsWorld::Impl::Deliver(PairRecord& r, Phase phase) {
  // Both sides are captured first: a handler on one side may end the pair (switch an object
  // off), and the other side still hears what happened, then the exit.
  PhysicsColliderState* states[2] = {r.a, r.b};
  Collider2D* cols[2] = {r.a->collider, r.b->collider};
  Rigidbody2D* rbs[2] = {BodyOf(*r.a), BodyOf(*r.b)};
  bool trigger = r.trigger;
  Scratch* sides[2] = {&PushScratch(), &PushScratch()};
  for (int s = 0; s < 2; ++s) {
    GatherReceivers(sides[s]->receivers, cols[s], rbs[s], trigger);
    // A side nobody listens to needs no collision, unless an enter may turn into its exit.
    if (!trigger && (phase == Phase::Enter || !sides[s]->receivers.empty()))
      FillCollision(sides[s]->collision, r, *states[s], *states[1 - s], phase != Phase::Exit);
  }
  for (int s = 0; s < 2; ++s) {
    if (r.dead && phase == Phase::Stay) break;  // the exits have been told already
    for (Behaviour* b : sides[s]->receivers) {
      if (r.dead && phase == Phase::Stay) break;
      Call(b, phase, trigger, *cols[1 - s], sides[s]->collision);
    }
    if (phase != Phase::Enter) continue;
    if (!r.dead)
      r.told |= static_cast<std::uint8_t>(1u << s);
    else
      TellExit(cols[s], rbs[s], cols[1 - s], rbs[1 - s], trigger, &sides[s]->collision);
  }
  PopScratch();
  PopScratch();
}

void PhysicsWorld::Impl::TellExit(Collider2D* self, Rigidbody2D* selfBody, Collider2D* other,
                                  Rigidbody2D* otherBody, bool trigger, const Collision2D* last) {
  Scratch& scratch = PushScratch();
  GatherReceivers(scratch.receivers, self, selfBody, trigger);
  Collision2D& col = scratch.collision;
  if (!trigger) {
    if (last) {
      col = *last;
    } else {
      col = Collision2D{};
      col.collider = other;
      col.otherCollider = self;
      col.rigidbody = otherBody;
      col.otherRigidbody = selfBody;
      col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
      col.transform = &col.gameObject->transform();
    }
    col.contacts.clear();
  }
  for (Behaviour* b : scratch.receivers) Call(b, Phase::Exit, trigger, *other, col);
  PopScratch();
}

void PhysicsWorld::Impl::DropPairs(PhysicsColliderState& cs) {
  // Capture what the exit messages need, retire the records, then tell.
  struct Exit {
    Collider2D* cols[2];
    Rigidbody2D* rbs[2];
    std::uint8_t told;
    bool trigger;
  };
  std::vector<Exit> exits;
  std::vector<PairRecord*> mine;
  mine.swap(cs.pairs);
  for (PairRecord* r : mine) {
    if (r->dead) continue;
    PhysicsColliderState* other = r->a == &cs ? r->b : r->a;
    if (r->reported && r->told)
      exits.push_back(
          {{r->a->collider, r->b->collider}, {BodyOf(*r->a), BodyOf(*r->b)}, r->told, r->trigger});
    r->dead = true;
    r->reported = false;
    r->told = 0;
    r->contacts.clear();
    Unlink(other, r);
    ++deadPairs;
  }
  for (const Exit& e : exits)
    for (int s = 0; s < 2; ++s)
      if (e.told & (1u << s))
        TellExit(e.cols[s], e.rbs[s], e.cols[1 - s], e.rbs[1 - s], e.trigger, nullptr);
}

void PhysicsWorld::Impl::DeliverMessages() {
  // Only the pairs marked since they were last found resting; the rest would hear nothing. A
  // handler's change marks the pairs it affects, and those later in the order are still seen.
  std::size_t n = pairs.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!pairWanted[i]) continue;
    pairWanted[i] = 0;
    PairRecord& r = *pairs[i];
    if (r.dead) continue;
    // Resting is only known from a look made while every body of the pair slept: then a
    // trigger's overlap was tested, not taken from a contact the simulation left as it was.
    bool asleep = !AnyAwake(r);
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
      r.told = 0;
    }
    if (!r.dead && !r.reported && r.contacts.empty() && r.ownTouchStep != stepCount) {
      r.dead = true;
      Unlink(r.a, &r);
      Unlink(r.b, &r);
      ++deadPairs;
    }
    if (!r.dead && !(asleep && Resting(r))) pairWanted[i] = 1;
  }
}

void PhysicsWorld::Impl::Compact() {
  if (deadPairs == 0) return;
  deadPairs = 0;
  std::size_t keep = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    PairRecord* r = pairs[i];
    if (r->dead) continue;
    r->slot = keep;
    pairWanted[keep] = pairWanted[i];
    pairs[keep++] = r;
  }
  pairs.resize(keep);
  pairWanted.resize(keep);
  for (auto it = pairMap.begin(); it != pairMap.end();)
    it = it->second.dead ? pairMap.erase(it) : std::next(it);
}

}  // namespace ember
