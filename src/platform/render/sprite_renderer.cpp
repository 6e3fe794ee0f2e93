#include "platform/render/sprite_renderer.h"

#include "platform/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(SpriteRenderer);
}  // namespace ember
