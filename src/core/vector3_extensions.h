#pragma once
// Positions as 2D points for physics queries.
#include "platform/math/vector.h"

namespace ember {

// (x, y); z (depth) is dropped.
constexpr Vector2 xy(Vector3 v) {
  return {v.x, v.y};
}

}  // namespace ember
