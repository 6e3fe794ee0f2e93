/*
 * Hands the two mesh component classes to the registration macro.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/data/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(MeshFilter);
EMBER_REGISTER_COMPONENT(MeshRenderer);
}  // namespace ember
