// The physics world's membership: bodies and colliders joining and leaving the simulation,
// and the shapes built for them.
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/shape_builder.h"

namespace ember {
namespace {

// Removes an item in constant time by moving the last one into its place, so the order of the list
// is not kept. Each state carries its own slot number, which is corrected for the one that moved:
// taking slot 1 out of five puts the item from slot 4 there and sets its index to 1. The slot may
// already be emptied by a move, as in RemoveCollider, because only item->index is read.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
  std::size_t i = item->index;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

b2BodyType BodyTypeToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// The map from the collider's local space into the frame of a body at (origin, degrees).
ShapeFrame FrameFor(const Transform& t, Vector2 origin, float degrees) {
  // Turning by the negative angle undoes the body's rotation. For a body at (10, 0) turned 90
  // degrees, the world point (10, 2) gives d = (0, 2), c = 0 and s = -1, which comes out as (2, 0)
  // in the body's frame.
  float r = -degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  auto toBody = [&](Vector3 world) {
    Vector2 d = Vector2(world) - origin;
    return Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
  };
  Vector2 o = toBody(t.TransformPoint({0, 0, 0}));
  ShapeFrame f;
  f.t = o;
  // The frame is found by mapping the local origin and the two unit points, so whatever scale,
  // flip or skew TransformPoint applies ends up in a and b. Subtracting o leaves them as pure
  // directions.
  f.a = toBody(t.TransformPoint({1, 0, 0})) - o;
  f.b = toBody(t.TransformPoint({0, 1, 0})) - o;
  return f;
}

// Damping Box2D accepts: finite and not negative (it asserts otherwise).
float ValidDamping(float drag, const char* what, const Rigidbody2D& rb) {
  if (IsFinite(drag) && drag >= 0) return drag;
  LogRefused(rb, std::string(what) + " " + std::to_string(drag) + " (it must be 0 or more)");
  return 0;
}

}  // namespace

void LogRefused(const Component& who, const std::string& what) {
  GameObject* go = who.gameObject();
  Debug::LogError((go ? go->name : std::string("(no object)")) + ": " +
                      std::string(who.TypeName()) + ": refused " + what,
                  go);
}

// The caller keeps the flag in its own state, so a pose that stays bad is logged once and not
// every step. A finite pose clears it, and the next bad one is logged again.
bool AcceptPose(Vector2 position, float degrees, bool& logged, const Component& who) {
  if (IsFinite(position) && IsFinite(degrees)) {
    logged = false;
    return true;
  }
  if (!logged)
    LogRefused(who, "a pose that is not finite (" + std::to_string(position.x) + ", " +
                        std::to_string(position.y) + ", " + std::to_string(degrees) + " degrees)");
  logged = true;
  return false;
}

Vector2 PlanarPosition(const Transform& t) {
  return t.position();
}

// Looks for the component by address among those its object holds now, since a component can still
// point at an object that no longer lists it.
bool StillAttached(const Component& c) {
  GameObject* go = c.gameObject();
  if (!go) return false;
  for (Component* live : go->GetComponents<Component>())
    if (live == &c) return true;
  return false;
}

// The nearest enabled body wins, starting with the collider's own object. A disabled body is
// passed over and the search goes on upwards; null means the collider is to be static.
Rigidbody2D* ResolveBody(const Collider2D& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody2D* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->enabled())
      return rb;
  return nullptr;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Components can outlive the world, so their pointers into it are cleared while the states still
// exist. EnsureBody and AddCollider take a non-null state_ to mean already joined.
PhysicsWorld::~PhysicsWorld() {
  for (auto& bs : impl_->bodies) bs->rb->state_ = nullptr;
  for (auto& cs : impl_->colliders) cs->collider->state_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  return *Engine::Current().GetOrAddSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
  return Engine::Exists() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
  impl_->Step(dt, velocityIterations, positionIterations);
}

void PhysicsWorld::OnComponentDestroyed(Component* c) {
  if (auto* collider = dynamic_cast<Collider2D*>(c))
    impl_->RemoveCollider(collider);
  else if (auto* rb = dynamic_cast<Rigidbody2D*>(c))
    impl_->RemoveBody(rb);
}

// Counts rigidbodies only: the private Box2D body behind each static collider is not in this list.
int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (auto& bs : impl_->bodies) n += bs->body->IsAwake() ? 1 : 0;
  return n;
}

// ---- Impl: membership ----

PhysicsWorld::Impl::Impl() {
  world.SetContactListener(this);
  world.SetContactFilter(this);
  world.SetAllowSleeping(true);
  pairMap.reserve(1024);
  pairs.reserve(1024);
}

PhysicsWorld::Impl::~Impl() = default;

// Joins a rigidbody to the simulation, or returns the state it already has. The body is created
// first, then the colliders below it are taken in, then the mass is set over their shapes.
PhysicsBodyState* PhysicsWorld::Impl::EnsureBody(Rigidbody2D* rb) {
  if (rb->state_) return rb->state_;
  auto owned = std::make_unique<PhysicsBodyState>();
  PhysicsBodyState* bs = owned.get();
  bs->rb = rb;
  bs->world = this;
  bs->transform = &rb->transform();
  bs->serial = nextSerial++;
  bs->index = bodies.size();

  const Transform& t = rb->transform();
  Vector2 position = PlanarPosition(t);
  float degrees = t.rotation();
  if (!AcceptPose(position, degrees, bs->refusalLogged, *rb)) {
    position = {};  // until the transform is finite again
    degrees = 0;
  }
  b2BodyDef def;
  def.type = BodyTypeToB2(rb->bodyType_);
  def.position = ToB2(position);
  def.angle = degrees * kDegToRad;
  def.linearDamping = ValidDamping(rb->drag_, "drag", *rb);
  def.angularDamping = ValidDamping(rb->angularDrag_, "angularDrag", *rb);
  def.gravityScale = rb->gravityScale_;
  def.fixedRotation = rb->freezeRotation_;
  def.allowSleep = rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep;
  // A body that may not sleep starts awake whatever else was asked: with NeverSleep and
  // pendingSleep_ both set, the first half is false but !def.allowSleep makes the result true.
  def.awake = !(rb->pendingSleep_ || rb->sleepMode_ == RigidbodySleepMode2D::StartAsleep) ||
              !def.allowSleep;
  // A velocity stored for a body that starts asleep or static is dropped, as the pending fields
  // are cleared below in either case.
  if (def.awake && def.type != b2_staticBody) {
    def.linearVelocity = ToB2(rb->pendingVelocity_);
    def.angularVelocity = rb->pendingAngularVelocity_ * kDegToRad;
  }
  // WantPairs reads this to tell a rigidbody's body from a static collider's own, whose user data
  // stays zero.
  def.userData.pointer = reinterpret_cast<uintptr_t>(bs);
  bs->body = world.CreateBody(&def);
  rb->pendingSleep_ = false;
  rb->pendingVelocity_ = {};
  rb->pendingAngularVelocity_ = 0;
  // Must be set before ReattachColliders: AddCollider calls EnsureBody again for the same
  // rigidbody, and this is what makes that call return at once instead of creating a second body.
  rb->state_ = bs;
  bodies.push_back(std::move(owned));
  freshBodies.push_back(bs);
  // The kinematic list used by the trigger scan holds raw pointers, so it is rebuilt after a body
  // joins, leaves or changes type.
  kinematicStale = true;
  MarkSynced(*bs);

  ReattachColliders(rb);
  // AddCollider sets the mass for each collider it takes in, but a body without any still needs
  // this call.
  ApplyMass(*bs);
  return bs;
}

// Takes down both sides of an agreed pose. SyncBody compares the transform with the synced values,
// and SyncAfterStep compares the body with the written ones. Call it after both sides are set;
// otherwise the step's own write to the transform would look like a move by game code.
void PhysicsWorld::Impl::MarkSynced(PhysicsBodyState& bs) {
  const Transform& t = bs.rb->transform();
  bs.syncedPosition = PlanarPosition(t);
  bs.syncedRotation = t.rotation();
  bs.syncedVersion = t.hierarchyVersion();
  bs.writtenPosition = bs.body->GetPosition();
  bs.writtenAngle = bs.body->GetAngle();
}

// Velocity and sleep are kept in the pending fields in Unity-style degrees, so a later EnsureBody
// carries on from them.
void PhysicsWorld::Impl::RemoveBody(Rigidbody2D* rb) {
  PhysicsBodyState* bs = rb->state_;
  if (!bs) return;
  // Leaving first, so that whatever the exit messages do sees the body gone.
  rb->pendingVelocity_ = FromB2(bs->body->GetLinearVelocity());
  rb->pendingAngularVelocity_ = bs->body->GetAngularVelocity() * kRadToDeg;
  // A static body does not count as asleep here, or it would start asleep if it came back as a
  // dynamic one.
  rb->pendingSleep_ = !bs->body->IsAwake() && bs->body->GetType() != b2_staticBody;
  rb->state_ = nullptr;
  // RemoveCollider edits bs->colliders and frees the states, so the loop needs its own list, and
  // one of components rather than states.
  std::vector<PhysicsColliderState*> attached = bs->colliders;
  std::vector<Collider2D*> orphans;
  orphans.reserve(attached.size());
  for (PhysicsColliderState* cs : attached) orphans.push_back(cs->collider);
  // Colliders leave before the body is destroyed, because DestroyBody frees the fixtures their
  // states still point to.
  for (Collider2D* c : orphans) RemoveCollider(c);
  world.DestroyBody(bs->body);
  bs->body = nullptr;
  // Has to come before SwapRemove, which frees bs.
  freshBodies.erase(std::remove(freshBodies.begin(), freshBodies.end(), bs), freshBodies.end());
  SwapRemove(bodies, bs);
  kinematicStale = true;
  // Colliders that stay find their next body (or become static).
  for (Collider2D* c : orphans)
    if (c->isActiveAndEnabled() && StillAttached(*c)) AddCollider(c);
}

void PhysicsWorld::Impl::ReattachColliders(Rigidbody2D* rb) {
  std::vector<Collider2D*> below;
  rb->gameObject()->GetComponentsInChildren(below);
  for (Collider2D* c : below) {
    // A collider below a nested enabled body belongs to that one and is left alone.
    if (!c->isActiveAndEnabled() || ResolveBody(*c) != rb) continue;
    if (c->state_ && c->state_->owner == rb->state_) continue;
    // AddCollider does nothing for a collider that has a state, so the old membership must end
    // first.
    if (c->state_) RemoveCollider(c);
    AddCollider(c);
  }
}

void PhysicsWorld::Impl::AddCollider(Collider2D* c) {
  GameObject* go = c->gameObject();
  if (c->state_ || !go || go->isTemplate()) return;
  Rigidbody2D* rb = ResolveBody(*c);
  PhysicsBodyState* owner = rb ? EnsureBody(rb) : nullptr;
  if (c->state_) return;  // the body took it in while joining

  auto owned = std::make_unique<PhysicsColliderState>();
  PhysicsColliderState* cs = owned.get();
  cs->collider = c;
  cs->gameObject = go;
  cs->transform = &go->transform();
  cs->serial = nextSerial++;
  cs->index = colliders.size();
  cs->layer = go->layer;
  cs->trigger = c->isTrigger_;
  if (owner) {
    cs->owner = owner;
    cs->body = owner->body;
    cs->onBodyObject = go == rb->gameObject();
    owner->colliders.push_back(cs);
  } else {
    const Transform& t = c->transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    // If the pose is refused, the body keeps the default of b2BodyDef, the origin at angle 0. The
    // flag set here also keeps RebuildShapes from logging the same pose again.
    if (AcceptPose(PlanarPosition(t), t.rotation(), cs->refusalLogged, *c)) {
      def.position = ToB2(PlanarPosition(t));
      def.angle = t.rotation() * kDegToRad;
    }
    cs->body = world.CreateBody(&def);
  }
  c->state_ = cs;
  colliders.push_back(std::move(owned));
  freshColliders.push_back(cs);
  RebuildShapes(*cs);
  // Box2D works out the mass anew from density when fixtures are created or destroyed, so the
  // rigidbody's own mass has to be put back afterwards.
  if (owner) ApplyMass(*owner);
}

void PhysicsWorld::Impl::RemoveCollider(Collider2D* c) {
  PhysicsColliderState* cs = c->state_;
  if (!cs) return;
  c->state_ = nullptr;
  for (b2Fixture* f : cs->fixtures) cs->body->DestroyFixture(f);
  cs->fixtures.clear();
  if (cs->owner) {
    auto& list = cs->owner->colliders;
    list.erase(std::remove(list.begin(), list.end(), cs), list.end());
    ApplyMass(*cs->owner);
  } else {
    world.DestroyBody(cs->body);
  }
  cs->body = nullptr;
  // PrepareQueries walks this list of raw pointers, so the state must not stay in it once freed.
  freshColliders.erase(std::remove(freshColliders.begin(), freshColliders.end(), cs),
                       freshColliders.end());
  // The state goes before the exits are told: handlers may add and remove colliders freely.
  std::unique_ptr<PhysicsColliderState> keep = std::move(colliders[cs->index]);
  // The slot is already empty; keep holds the state alive through this call and DropPairs.
  SwapRemove(colliders, cs);
  DropPairs(*keep);
}

void PhysicsWorld::Impl::WakeTouching(PhysicsColliderState& cs) {
  if (cs.owner) {
    // A body in the air stays as it is (one made asleep keeps sleeping).
    if (cs.body->GetContactList()) {
      cs.body->SetAwake(true);
      WantPairs(*cs.owner);
    }
    return;
  }
  // Box2D does not wake bodies through a static one, so each neighbour is woken by hand. The
  // contact list also holds pairs whose boxes merely overlap, so a near neighbour may wake too.
  for (b2ContactEdge* e = cs.body->GetContactList(); e; e = e->next) {
    e->other->SetAwake(true);
    WantPairs(e->other);
  }
}

void PhysicsWorld::Impl::WantPairs(b2Body* body) {
  // Box2D keeps a body's user data as an integer; ours is always the body's state.
  if (auto* bs = reinterpret_cast<const PhysicsBodyState*>(  // NOLINT(performance-no-int-to-ptr)
          body->GetUserData().pointer))
    return WantPairs(*bs);
  // A static collider's own body.
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    if (const PhysicsColliderState* cs = ColliderOf(f)) WantPairs(*cs);
}

void PhysicsWorld::Impl::RebuildShapes(PhysicsColliderState& cs) {
  // Must run before the fixtures go, since their contacts go with them and the neighbours could no
  // longer be found. On the first build there is nothing to wake.
  if (!cs.fixtures.empty()) WakeTouching(cs);
  WantPairs(cs);
  for (b2Fixture* f : cs.fixtures) cs.body->DestroyFixture(f);
  cs.fixtures.clear();
  cs.shapeDirty = false;

  Collider2D& c = *cs.collider;
  const Transform& t = c.transform();
  // These built values are what SyncCollider compares with later, so both places must compute them
  // the same way, or the shapes would be rebuilt again and again.
  cs.syncedVersion = t.hierarchyVersion();
  Vector3 scale = t.lossyScale();
  cs.builtScale = {scale.x, scale.y};
  cs.builtParent = t.parent();
  Vector2 origin;
  float degrees;
  if (cs.owner) {
    const Transform& bodyT = cs.owner->rb->transform();
    origin = PlanarPosition(bodyT);
    degrees = bodyT.rotation();
    cs.builtPosition = Vector2(bodyT.InverseTransformPoint(t.position()));
    // The angle is relative to the body: a child at 50 degrees under a body at 30 stores 20, and
    // turning both together changes nothing.
    cs.builtRotation = t.rotation() - degrees;
  } else {
    origin = PlanarPosition(t);
    degrees = t.rotation();
    cs.builtPosition = origin;
    cs.builtRotation = degrees;
    if (AcceptPose(origin, degrees, cs.refusalLogged, c))
      cs.body->SetTransform(ToB2(origin), degrees * kDegToRad);
  }

  ShapeBuilder builder(FrameFor(t, origin, degrees));
  c.BuildShapes(builder);
  if (builder.refused() == 0) {
    if (cs.owner) cs.refusalLogged = false;  // a static collider's pose decided it above
  } else if (!cs.refusalLogged) {
    LogRefused(c, std::to_string(builder.refused()) +
                      " shape(s) with a point that is not finite or beyond 1e9 units");
    cs.refusalLogged = true;
  }

  b2FixtureDef def;
  def.density = 1;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = cs.trigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&cs);
  for (const ShapePiece& piece : builder.pieces()) {
    // All three shapes live outside the switch because def.shape points at one of them until
    // CreateFixture has copied it.
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2EdgeShape edge;
    switch (piece.kind) {
      case ShapePiece::Kind::Polygon: {
        b2Vec2 v[ShapePiece::kMaxVertices];
        for (int i = 0; i < piece.count; ++i) v[i] = ember::ToB2(piece.points[i]);
        polygon.Set(v, piece.count);
        def.shape = &polygon;
        break;
      }
      case ShapePiece::Kind::Circle:
        circle.m_p = ember::ToB2(piece.center);
        circle.m_radius = piece.radius;
        def.shape = &circle;
        break;
      case ShapePiece::Kind::Segment:
        edge.SetTwoSided(ember::ToB2(piece.points[0]), ember::ToB2(piece.points[1]));
        def.shape = &edge;
        break;
    }
    cs.fixtures.push_back(cs.body->CreateFixture(&def));
  }
}

// Sets the rigidbody's mass with the centre and inertia of its shapes. With mass 6 and shapes of
// area 1 at x = 0 and area 2 at x = 3, the area is 3, the centre is (0 + 6) / 3 = 2, and the
// summed inertia is scaled by 6 / 3 = 2. Box2D gives and takes inertia about the body's origin, so
// plain sums are enough. Triggers count as well.
void PhysicsWorld::Impl::ApplyMass(PhysicsBodyState& bs) {
  b2Body* body = bs.body;
  if (body->GetType() != b2_dynamicBody) return;
  // Shapes carry density 1, so their mass is their area; the body's mass is then spread over
  // them in proportion.
  float area = 0;
  b2Vec2 center(0, 0);
  float inertia = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
    center += md.mass * md.center;
    inertia += md.I;
  }
  // Box2D needs a positive mass for a dynamic body, so zero, negative or non-finite values become
  // a tiny one.
  float mass = bs.rb->mass_ > 0 && IsFinite(bs.rb->mass_) ? bs.rb->mass_ : 1e-4f;
  b2MassData data;
  data.mass = mass;
  if (area > 0) {
    data.center = (1.0f / area) * center;
    data.I = inertia * (mass / area);
  } else {
    // Without any area, as with edges alone, the inertia is 0 and torque does not turn the body.
    data.center.SetZero();
    data.I = 0;
  }
  body->SetMassData(&data);
}

void PhysicsWorld::Impl::ApplyBodyType(PhysicsBodyState& bs) {
  b2BodyType type = BodyTypeToB2(bs.rb->bodyType_);
  // Setting the same type again must not reach the code below, which would throw away pending
  // moves.
  if (bs.body->GetType() == type) return;
  bs.body->SetType(type);
  // Changing the type drops the body's contacts and would find the new ones only after the next
  // step; a pose write makes the next step look for them first, so a flame turning dynamic inside
  // a trigger stays inside it without an exit and a second enter.
  bs.body->SetTransform(bs.body->GetPosition(), bs.body->GetAngle());
  bs.movePending = bs.rotatePending = false;
  kinematicStale = true;
  WantPairs(bs);
  // SetType resets the mass data, so this comes after it.
  ApplyMass(bs);
}

void PhysicsWorld::Impl::FlushDirtyShapes() {
  if (!anyShapeDirty) return;
  // Cleared before the loop, so anything marked dirty during a rebuild leaves the flag set for the
  // next call.
  anyShapeDirty = false;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    PhysicsColliderState& cs = *colliders[i];
    if (!cs.shapeDirty) continue;
    RebuildShapes(cs);
    if (cs.owner) ApplyMass(*cs.owner);
  }
}

// Refilter makes Box2D ask the layer filter again for existing contacts and look for pairs that
// were ruled out before. SyncPoses runs this ahead of the simulation step, so the new matrix holds
// in that step.
void PhysicsWorld::Impl::RefilterAll() {
  matrixChanged = false;
  for (auto& cs : colliders)
    for (b2Fixture* f : cs->fixtures) f->Refilter();
}

}  // namespace ember
