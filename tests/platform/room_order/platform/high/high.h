#pragma once
// The top room reads the one below.
#include "platform/low/low.h"
