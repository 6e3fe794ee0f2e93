#include "platform/render/light.h"

#include "platform/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(Light);
}  // namespace ember
