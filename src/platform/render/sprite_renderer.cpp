/*
 * Registers SpriteRenderer as a component; its fields are in the header.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/data/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(SpriteRenderer);
}  // namespace ember
