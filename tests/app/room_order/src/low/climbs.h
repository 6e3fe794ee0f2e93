#pragma once
// Climbs to the room above: the check must refuse it.
#include "high/high.h"
#include "low/low.h"
