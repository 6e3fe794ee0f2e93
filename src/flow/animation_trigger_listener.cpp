/*
 * Registers the component and its Trigger method, the one animation events call.
 */
#include "flow/animation_trigger_listener.h"

#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"

namespace ember {

EMBER_REGISTER_COMPONENT(AnimationTriggerListener);
EMBER_METHOD(AnimationTriggerListener, Trigger);

}  // namespace ember
