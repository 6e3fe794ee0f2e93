/*
 * Hands the particle renderer's class to the component registration macro.
 */
#include "platform/render/particle_system_renderer.h"

#include "platform/data/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(ParticleSystemRenderer);
}  // namespace ember
