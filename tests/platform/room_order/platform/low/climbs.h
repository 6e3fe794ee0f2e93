#pragma once
// A file of the bottom room that climbs to the room above.
#include "platform/high/high.h"
#include "platform/low/low.h"
