#pragma once
// What a collision message carries. Seen from the receiver: `collider`, `rigidbody` and
// `gameObject` are the other side; `otherCollider` / `otherRigidbody` are the receiver's own.
// Contact normals point from the other collider towards the receiver.
#include <vector>

#include "platform/math/vector.h"

namespace ember {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  Vector2 point{};
  Vector2 normal{};
  float normalImpulse = 0;   // the push that kept the two apart this step
  float tangentImpulse = 0;  // friction
  float separation = 0;      // negative while overlapping
};

struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vector2 relativeVelocity{};  // the other's velocity minus the receiver's
  // Points of this step; an exit message has none.
  std::vector<ContactPoint2D> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace ember
