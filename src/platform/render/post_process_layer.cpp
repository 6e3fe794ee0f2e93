/*
 * Hands the post-processing layer's class to the component registration macro.
 */
#include "platform/render/post_process_layer.h"

#include "platform/data/component_registry.h"

namespace ember {
EMBER_REGISTER_COMPONENT(PostProcessLayer);
}  // namespace ember
