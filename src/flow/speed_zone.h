#pragma once
// A section's speed class; the round controller's speed model turns it into a speed.
#include "platform/objects/fields.h"

namespace ember {

enum class SpeedZone { Normal = 0, Fast = 1, Slow = 2 };

}  // namespace ember

EMBER_ENUM_NAMES(ember::SpeedZone, "Normal", "Fast", "Slow");
