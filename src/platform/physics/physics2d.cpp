// World settings and the overlap and ray queries.
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/objects/game_object.h"
#include "platform/physics/physics_world_impl.h"

namespace ember {
namespace {

// The world for a setting: created on demand when an engine runs.
PhysicsWorld::Impl* SettingsWorld() {
  return Engine::Exists() ? &PhysicsWorld::Get().impl() : nullptr;
}

// The world for a query: none means nothing to find.
PhysicsWorld::Impl* QueryWorld() {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return nullptr;
  w->impl().PrepareQueries();
  return &w->impl();
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < Physics2D::kLayerCount;
}

// Whether the collider passes a query's filter.
bool Accepts(const PhysicsWorld::Impl& w, const PhysicsColliderState* cs, int layerMask) {
  if (!cs) return false;
  int layer = cs->collider->gameObject()->layer & 31;
  if ((static_cast<std::uint32_t>(layerMask) & (1u << layer)) == 0) return false;
  return w.queriesHitTriggers || !cs->trigger;
}

// The world corners of a polygon or the two ends of an edge; false for other shapes.
bool WorldVertices(const b2Shape& s, const b2Transform& xf, b2Vec2 (&out)[b2_maxPolygonVertices],
                   int& count) {
  if (s.GetType() == b2Shape::e_polygon) {
    const auto& polygon = static_cast<const b2PolygonShape&>(s);
    count = polygon.m_count;
    for (int i = 0; i < count; ++i) out[i] = b2Mul(xf, polygon.m_vertices[i]);
    return true;
  }
  if (s.GetType() == b2Shape::e_edge) {
    const auto& edge = static_cast<const b2EdgeShape&>(s);
    count = 2;
    out[0] = b2Mul(xf, edge.m_vertex1);
    out[1] = b2Mul(xf, edge.m_vertex2);
    return true;
  }
  return false;
}

// Whether no side of convex outline `a` separates it from `b` (a segment also tries its own
// direction, so two segments on one line but apart are told apart).
bool NoSeparatingSide(const b2Vec2* a, int na, const b2Vec2* b, int nb) {
  const int sides = na == 2 ? 2 : na;
  for (int i = 0; i < sides; ++i) {
    b2Vec2 edge = na == 2 && i == 1 ? a[1] - a[0] : a[(i + 1) % na] - a[i];
    b2Vec2 axis = na == 2 && i == 1 ? edge : b2Vec2(edge.y, -edge.x);
    if (axis.Normalize() < b2_epsilon) continue;
    float minA = b2Dot(axis, a[0]), maxA = minA, minB = b2Dot(axis, b[0]), maxB = minB;
    for (int k = 1; k < na; ++k) {
      minA = std::min(minA, b2Dot(axis, a[k]));
      maxA = std::max(maxA, b2Dot(axis, a[k]));
    }
    for (int k = 1; k < nb; ++k) {
      minB = std::min(minB, b2Dot(axis, b[k]));
      maxB = std::max(maxB, b2Dot(axis, b[k]));
    }
    if (minB > maxA + 10.0f * b2_epsilon || minA > maxB + 10.0f * b2_epsilon) return false;
  }
  return true;
}

// True overlap of the real shapes, without the thin skin the solver keeps around polygons (a
// tile that merely shares an edge with a wall touches it; one 1 cm away does not).
bool ShapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                   const b2Transform& xfB) {
  // Straight-sided shapes are tested side by side: the distance below reports a gap between
  // boxes that cross like a plus sign, one wider and the other taller, centred on one line.
  b2Vec2 va[b2_maxPolygonVertices], vb[b2_maxPolygonVertices];
  int na = 0, nb = 0;
  if (WorldVertices(a, xfA, va, na) && WorldVertices(b, xfB, vb, nb))
    return NoSeparatingSide(va, na, vb, nb) && NoSeparatingSide(vb, nb, va, na);
  b2DistanceInput input;
  input.proxyA.Set(&a, 0);
  input.proxyB.Set(&b, 0);
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  float reach = 0;
  if (a.GetType() == b2Shape::e_circle) reach += a.m_radius;
  if (b.GetType() == b2Shape::e_circle) reach += b.m_radius;
  return output.distance <= reach + 10.0f * b2_epsilon;
}

class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(const PhysicsWorld::Impl& w, const b2Shape& shape, const b2Transform& xf,
               Collider2D** results, int capacity, int layerMask)
      : w_(w), shape_(shape), xf_(xf), results_(results), capacity_(capacity), mask_(layerMask) {}

  bool ReportFixture(b2Fixture* f) override {
    PhysicsColliderState* cs = ColliderOf(f);
    if (!Accepts(w_, cs, mask_)) return true;
    if (std::find(results_, results_ + count_, cs->collider) != results_ + count_) return true;
    // The tree hands out candidates by their padded boxes; only real overlaps count.
    if (!ShapesOverlap(shape_, xf_, *f->GetShape(), f->GetBody()->GetTransform())) return true;
    results_[count_++] = cs->collider;
    return count_ < capacity_;
  }
  int count() const { return count_; }

 private:
  const PhysicsWorld::Impl& w_;
  const b2Shape& shape_;
  const b2Transform& xf_;
  Collider2D** results_;
  int capacity_;
  int mask_;
  int count_ = 0;
};

int Overlap(const b2Shape& shape, const b2Transform& xf, Collider2D** results, int capacity,
            int layerMask) {
  PhysicsWorld::Impl* w = QueryWorld();
  if (!w || !results || capacity <= 0) return 0;
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  OverlapQuery query(*w, shape, xf, results, capacity, layerMask);
  w->world.QueryAABB(&query, box);
  return query.count();
}

b2PolygonShape BoxShape(Vector2 size) {
  // A box with no extent still finds what lies at its centre.
  constexpr float kThinnest = 1e-4f;
  b2PolygonShape box;
  box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kThinnest),
               std::max(std::fabs(size.y) * 0.5f, kThinnest));
  return box;
}

b2CircleShape CircleShape(float radius) {
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 1e-4f);
  return circle;
}

class RayQuery : public b2RayCastCallback {
 public:
  RayQuery(const PhysicsWorld::Impl& w, int layerMask) : w_(w), mask_(layerMask) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    PhysicsColliderState* cs = ColliderOf(f);
    if (!Accepts(w_, cs, mask_)) return -1;  // look through it
    if (best && fraction >= bestFraction) return bestFraction;
    best = cs;
    bestFraction = fraction;
    bestPoint = point;
    bestNormal = normal;
    return fraction;  // only closer hits from here on
  }
  PhysicsColliderState* best = nullptr;
  float bestFraction = 1;
  b2Vec2 bestPoint{0, 0}, bestNormal{0, 0};

 private:
  const PhysicsWorld::Impl& w_;
  int mask_;
};

// The collider a ray starts inside, if any (the first made wins when they are nested).
PhysicsColliderState* ColliderAt(PhysicsWorld::Impl& w, b2Vec2 p, int layerMask) {
  struct Inside : b2QueryCallback {
    PhysicsWorld::Impl& w;
    b2Vec2 p;
    int mask;
    PhysicsColliderState* found = nullptr;
    Inside(PhysicsWorld::Impl& world, b2Vec2 point, int m) : w(world), p(point), mask(m) {}
    bool ReportFixture(b2Fixture* f) override {
      PhysicsColliderState* cs = ColliderOf(f);
      if (!Accepts(w, cs, mask) || !f->TestPoint(p)) return true;
      if (!found || cs->serial < found->serial) found = cs;
      return true;
    }
  } inside(w, p, layerMask);
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  w.world.QueryAABB(&inside, box);
  return inside.found;
}

RaycastHit2D MakeHit(PhysicsColliderState* cs, Vector2 point, Vector2 normal, float distance,
                     float fraction) {
  RaycastHit2D hit;
  hit.collider = cs->collider;
  hit.rigidbody = cs->owner ? cs->owner->rb : nullptr;
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &cs->collider->transform();
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.fraction = fraction;
  return hit;
}

}  // namespace

// ---- settings ----

Vector2 Physics2D::gravity() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->impl().gravity : Vector2{0, -9.81f};
}

void Physics2D::SetGravity(Vector2 gravity) {
  if (PhysicsWorld::Impl* w = SettingsWorld()) w->gravity = gravity;
}

bool Physics2D::queriesHitTriggers() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->impl().queriesHitTriggers : true;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld::Impl* w = SettingsWorld()) w->queriesHitTriggers = hit;
}

bool Physics2D::queriesStartInColliders() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->impl().queriesStartInColliders : true;
}

void Physics2D::SetQueriesStartInColliders(bool hit) {
  if (PhysicsWorld::Impl* w = SettingsWorld()) w->queriesStartInColliders = hit;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  PhysicsWorld::Impl* w = SettingsWorld();
  if (!w) return;
  std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    w->ignoreMask[layerA] |= bitB;
    w->ignoreMask[layerB] |= bitA;
  } else {
    w->ignoreMask[layerA] &= ~bitB;
    w->ignoreMask[layerB] &= ~bitA;
  }
  w->matrixChanged = true;
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  PhysicsWorld* w = PhysicsWorld::Find();
  return w && !w->impl().LayersCollide(layerA, layerB);
}

int Physics2D::GetLayerCollisionMask(int layer) {
  if (!ValidLayer(layer)) return 0;
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? static_cast<int>(~w->impl().ignoreMask[layer]) : kAllLayers;
}

// ---- queries ----

int Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, Collider2D** results,
                          int capacity, int layerMask) {
  b2PolygonShape box = BoxShape(size);
  b2Transform xf(ToB2(point), b2Rot(angle * kDegToRad));
  return Overlap(box, xf, results, capacity, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
  Collider2D* found = nullptr;
  return OverlapBox(point, size, angle, &found, 1, layerMask) ? found : nullptr;
}

int Physics2D::OverlapCircle(Vector2 point, float radius, Collider2D** results, int capacity,
                             int layerMask) {
  b2CircleShape circle = CircleShape(radius);
  b2Transform xf(ToB2(point), b2Rot(0));
  return Overlap(circle, xf, results, capacity, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  Collider2D* found = nullptr;
  return OverlapCircle(point, radius, &found, 1, layerMask) ? found : nullptr;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  PhysicsWorld::Impl* w = QueryWorld();
  if (!w) return nullptr;
  PhysicsColliderState* cs = ColliderAt(*w, ToB2(point), layerMask);
  return cs ? cs->collider : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsWorld::Impl* w = QueryWorld();
  Vector2 dir = direction.normalized();
  if (!w || dir == Vector2{} || !(distance >= 0)) return {};
  // The simulation needs an end point; far beyond any level is as good as infinity.
  constexpr float kFarthest = 1e5f;
  float length = std::min(distance, kFarthest);
  if (w->queriesStartInColliders)
    if (PhysicsColliderState* cs = ColliderAt(*w, ToB2(origin), layerMask))
      return MakeHit(cs, origin, -dir, 0, 0);
  if (length <= 0) return {};
  // Box2D asserts on a ray of no length: one that is not finite, or that starts so far out
  // that its end rounds to its start.
  b2Vec2 from = ToB2(origin), to = ToB2(origin + dir * length);
  if (!((to - from).LengthSquared() > 0)) {
    if (!IsFinite(origin) || !IsFinite(dir))
      Debug::LogError("Physics2D.Raycast: refused a ray that is not finite");
    return {};
  }
  RayQuery ray(*w, layerMask);
  w->world.RayCast(&ray, from, to);
  if (!ray.best) return {};
  float travelled = ray.bestFraction * length;
  return MakeHit(ray.best, FromB2(ray.bestPoint), FromB2(ray.bestNormal), travelled,
                 std::isinf(distance) ? 0 : travelled / distance);
}

void Physics2D::SyncTransforms() {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (w) w->impl().SyncPoses();
}

}  // namespace ember
