#include "platform/render/post_process_layer.h"

#include "platform/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(PostProcessLayer);
}  // namespace ember
