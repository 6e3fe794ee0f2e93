/*
 * Registers Material as a data asset through the macro below.
 */
#include "platform/render/material.h"

namespace ember {
EMBER_REGISTER_DATA_ASSET(Material);
}  // namespace ember
