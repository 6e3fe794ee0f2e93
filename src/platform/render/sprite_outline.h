#pragma once
// The physics outline of a picture with no outline of its own: the convex hull of its opaque
// pixels, thinned to a few points. Good enough for shadows and simple colliders; sprites that
// need a tighter shape give one in data.
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"

namespace ember {

// `alpha` is `width` x `height` bytes, rows from the top. The outline is in world units around
// the pivot (a fraction of the picture from its bottom left), counter-clockwise with y up;
// empty when no pixel is at least half opaque.
std::vector<Vector2> OutlineFromAlpha(const std::uint8_t* alpha, int width, int height,
                                      Vector2 pivot, float pixelsPerUnit, int maxPoints = 16);

// Drops points of a closed polygon, the least important first (the one whose removal changes
// the area least), until at most `maxPoints` remain.
void SimplifyPolygon(std::vector<Vector2>& polygon, int maxPoints);

}  // namespace ember
