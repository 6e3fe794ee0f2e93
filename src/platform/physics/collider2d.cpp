/*
 * Connects collider components to the physics world and answers questions about their live shapes.
 * Enabling registers a collider and disabling removes it; state_ is non-null only while it is
 * registered, and most methods branch on it. Setters store their value first, so it also holds
 * outside the world. Geometry changes then go through ShapeChanged, which only marks work for the
 * world, while friction and bounciness are written straight to the live fixtures. Each concrete
 * collider describes its outline to a ShapeBuilder in local space through BuildShapes.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/shape_builder.h"

namespace ember {
Collider2D::~Collider2D() {
  if (state_)
    if (PhysicsWorld::Impl* w = FindWorldImpl()) w->RemoveCollider(this);
}

void Collider2D::OnEnable() {
  if (Engine::Exists()) PhysicsWorld::Get().impl().AddCollider(this);
}

void Collider2D::OnDisable() {
  if (PhysicsWorld::Impl* w = FindWorldImpl()) w->RemoveCollider(this);
}

void Collider2D::ShapeChanged() {
  if (!state_) return;
  // One flag tells which collider is stale, the other tells the world that some collider is, so
  // several setters in a row cost no rebuild here.
  state_->shapeDirty = true;
  if (PhysicsWorld::Impl* w = FindWorldImpl()) w->anyShapeDirty = true;
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // A trigger and a solid shape touch others differently: leave and come back as the new kind,
  // so that the old contacts end with exits and the new ones begin with enters.
  if (!state_) return;
  // A contact pair fixes its trigger flag when it is created, so a pair kept across the switch
  // would go on sending messages of the old kind.
  if (PhysicsWorld::Impl* w = FindWorldImpl()) {
    w->RemoveCollider(this);
    w->AddCollider(this);
  }
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  if (state_)
    for (b2Fixture* f : state_->fixtures) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (state_)
    for (b2Fixture* f : state_->fixtures) f->SetRestitution(bounciness);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // In the world the recorded owner answers, and no owner means static; outside it the body has to
  // be looked up from the object.
  if (state_) return state_->owner ? state_->owner->rb : nullptr;
  return gameObject() ? ResolveBody(*this) : nullptr;
}

Bounds2D Collider2D::bounds() const {
  // Must come before the reads below, which take whatever fixtures and poses the world holds at
  // that moment.
  if (PhysicsWorld::Impl* w = FindWorldImpl()) w->PrepareQueries();
  if (!state_ || state_->fixtures.empty()) return {};
  // The shapes' own extent, without the thin skin the solver keeps around polygons.
  b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
  // The box starts inverted, so the first point sets both corners. A circle of radius 0.5 centred
  // at (2, 1) gives (1.5, 0.5) to (2.5, 1.5).
  auto grow = [&](b2Vec2 p, float r) {
    lo = b2Min(lo, p - b2Vec2(r, r));
    hi = b2Max(hi, p + b2Vec2(r, r));
  };
  for (b2Fixture* f : state_->fixtures) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    switch (shape->GetType()) {
      case b2Shape::e_circle: {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        grow(b2Mul(xf, circle->m_p), circle->m_radius);
        break;
      }
      case b2Shape::e_polygon: {
        auto* polygon = static_cast<const b2PolygonShape*>(shape);
        for (int i = 0; i < polygon->m_count; ++i) grow(b2Mul(xf, polygon->m_vertices[i]), 0);
        break;
      }
      case b2Shape::e_edge: {
        auto* edge = static_cast<const b2EdgeShape*>(shape);
        grow(b2Mul(xf, edge->m_vertex1), 0);
        grow(b2Mul(xf, edge->m_vertex2), 0);
        break;
      }
      default:
        break;
    }
  }
  return {FromB2(lo), FromB2(hi)};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (PhysicsWorld::Impl* w = FindWorldImpl()) w->PrepareQueries();
  if (!state_) return false;
  // Edge shapes contain no point in Box2D, so an edge collider yields false here.
  for (b2Fixture* f : state_->fixtures)
    if (f->TestPoint(ToB2(worldPoint))) return true;
  return false;
}

// ---- shapes ----

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& out) const {
  out.AddBox(offset(), size_);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& out) const {
  out.AddCircle(offset(), radius_);
}

// A new polygon is a unit square until it is given an outline.
PolygonCollider2D::PolygonCollider2D()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& out) const {
  std::vector<Vector2> moved(points_);
  // Shifts a copy, so repeated builds never add the offset twice: with offset (2, 0), corner
  // (-0.5, -0.5) is passed on as (1.5, -0.5) and points_ stays as given.
  for (Vector2& p : moved) p += offset();
  out.AddPolygon(moved);
}

// A new edge is a unit line along x until it is given points.
EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& out) const {
  std::vector<Vector2> moved(points_);
  for (Vector2& p : moved) p += offset();
  out.AddPolyline(moved);
}

}  // namespace ember
