#pragma once
// Where a UI element or a scene object is, for transitions: a UI rectangle is placed by its
// anchored position (x, y; its z stays as it is), anything else by its local position.
#include "platform/math/vector.h"

namespace ember {

class Transform;

// The anchored position as (x, y, 0) for a UI rectangle, otherwise the local position.
Vector3 ReadElementPosition(const Transform& element);
// Sets the anchored position (z ignored) of a UI rectangle, or the local position of the rest.
void WriteElementPosition(Transform& element, Vector3 position);

}  // namespace ember
