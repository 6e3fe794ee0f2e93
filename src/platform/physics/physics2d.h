#pragma once
// World-wide 2D physics settings and queries. Layers are GameObject::layer (0..31); a layer mask
// has bit `1 << layer` set for every layer it takes. Queries see triggers too unless
// SetQueriesHitTriggers(false). Settings belong to the running engine's physics world (created
// on first use), so every new Engine starts from the defaults.
#include <limits>

#include "platform/math/vector.h"

namespace ember {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vector2 point{};
  Vector2 normal{};
  float distance = 0;
  float fraction = 0;  // of the cast's length
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector2 gravity();  // default (0, -9.81)
  static void SetGravity(Vector2 gravity);
  static bool queriesHitTriggers();  // default true
  static void SetQueriesHitTriggers(bool hit);
  // A ray that starts inside a collider hits it at distance 0 (default true).
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool hit);

  // The collision matrix: colliders on ignored layer pairs pass through each other and never
  // trigger each other. Out-of-range layers are ignored.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The mask of layers that layer `layer` collides with.
  static int GetLayerCollisionMask(int layer);

  // Colliders overlapping a box centred at `point`, rotated by `angle` degrees. Writes at most
  // `capacity` of them to `results` and returns how many it wrote.
  static int OverlapBox(Vector2 point, Vector2 size, float angle, Collider2D** results,
                        int capacity, int layerMask = kAllLayers);
  // The first collider overlapping the box, or null.
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle,
                                int layerMask = kAllLayers);
  static int OverlapCircle(Vector2 point, float radius, Collider2D** results, int capacity,
                           int layerMask = kAllLayers);
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = kAllLayers);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);

  // The closest collider along the ray (direction need not be normalised); false-y when none.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = kAllLayers);

  // Reads moved transforms into the world now (otherwise done before each step); for code that
  // moves colliders and queries them in the same frame.
  static void SyncTransforms();
};

}  // namespace ember
