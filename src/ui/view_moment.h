#pragma once
// The moments of a view at which its triggers fire: the trigger component switched on, and the
// view's OnShow, OnHide and OnBeginHide.
#include "platform/objects/fields.h"

namespace ember {

enum class On { Enable = 0, Show = 1, Hide = 2, BeginHide = 3 };

}  // namespace ember
EMBER_ENUM_NAMES(ember::On, "Enable", "Show", "Hide", "BeginHide");
