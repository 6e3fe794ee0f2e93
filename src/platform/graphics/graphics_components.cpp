// What sprite extrusion adds to the data layer.
#include "platform/data/component_registry.h"
#include "platform/graphics/extrude_sprite.h"

namespace ember {

void RegisterGraphicsComponents(ComponentRegistry& registry) {
  registry.Add<ExtrudeSprite>();
}

}  // namespace ember
