// The physics module's components, for data files.
#include "platform/data/component_registry.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace ember {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<Rigidbody2D>();
  registry.Add<BoxCollider2D>();
  registry.Add<CircleCollider2D>();
  registry.Add<PolygonCollider2D>();
  registry.Add<EdgeCollider2D>();
}

}  // namespace ember
