#pragma once
// 2D colliders: the shapes of the physics world. A collider belongs to the nearest rigid body on
// its object or above it; without one it is static and follows its transform (moving a chunk
// moves its colliders). Shapes are scaled by the object's world scale. A trigger reports who is
// inside it (OnTriggerEnter2D/Stay2D/Exit2D) but stops nothing.
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace ember {

class PhysicsWorld;
class Rigidbody2D;
class ShapeBuilder;
struct PhysicsColliderState;

// An axis-aligned world box.
struct Bounds2D {
  Vector2 min{}, max{};
  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
};

class Collider2D : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("isTrigger", isTrigger_);
    v("offset", offset_);
    v("friction", friction_);
    v("bounciness", bounciness_);
  }

  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // The shape's centre in the object's own (unscaled) space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider moves with; null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // World box around the shape; empty (all zero) while the collider is out of the world.
  Bounds2D bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  // True while the collider takes part in the simulation.
  bool simulated() const { return state_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  // Describes the shape in the object's local space (before scale and pose). Used by the world.
  virtual void BuildShapes(ShapeBuilder& out) const = 0;

 protected:
  Collider2D() = default;
  // The geometry changed: the world rebuilds the shape before its next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vector2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;
  PhysicsColliderState* state_ = nullptr;  // owned by the world while simulated
};

class BoxCollider2D final : public Collider2D {
  EMBER_COMPONENT(BoxCollider2D)

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("size", size_);
  }

  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  void BuildShapes(ShapeBuilder& out) const override;

 private:
  Vector2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
  EMBER_COMPONENT(CircleCollider2D)

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("radius", radius_);
  }

  float radius() const { return radius_; }
  void SetRadius(float radius);
  void BuildShapes(ShapeBuilder& out) const override;

 private:
  float radius_ = 0.5f;
};

// A closed outline, convex or not (split into convex pieces for the simulation).
class PolygonCollider2D final : public Collider2D {
  EMBER_COMPONENT(PolygonCollider2D)

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("points", points_);
  }

  PolygonCollider2D();
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  void BuildShapes(ShapeBuilder& out) const override;

 private:
  std::vector<Vector2> points_;
};

// An open line of segments: one-sided ground, ramps, walls. It has no inside (never a mass).
class EdgeCollider2D final : public Collider2D {
  EMBER_COMPONENT(EdgeCollider2D)

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("points", points_);
  }

  EdgeCollider2D();
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  void BuildShapes(ShapeBuilder& out) const override;

 private:
  std::vector<Vector2> points_;
};

}  // namespace ember
