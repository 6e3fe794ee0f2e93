/*
 * Only registers the component, whose header holds plain data fields.
 */
#include "platform/ui/canvas_group.h"

#include "platform/data/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(CanvasGroup);
}  // namespace ember
