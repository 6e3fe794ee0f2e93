#pragma once
#include "platform/engine/event.h"
