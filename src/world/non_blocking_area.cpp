/*
 * Registers the marker component, which has no code of its own.
 */
#include "world/non_blocking_area.h"

#include "platform/data/component_registry.h"

EMBER_REGISTER_COMPONENT(ember::NonBlockingArea);
