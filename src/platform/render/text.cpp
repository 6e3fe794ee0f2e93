/*
 * Registers Text as a component; its fields are in the header.
 */
#include "platform/render/text.h"

#include "platform/data/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(Text);
}  // namespace ember
