#include "platform/controls/canvas_group.h"

#include "platform/data/component_registry.h"

namespace ember {}  // namespace ember
