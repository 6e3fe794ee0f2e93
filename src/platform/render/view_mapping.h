#pragma once
// How world units map to the pixels of a camera's viewport (orthographic, no rotation).
// Pixels are relative to the viewport's top left.
// `scale` shrinks the mapping for the smaller light-map and bloom pictures.
#include "platform/math/vector.h"
#include "platform/render/rect.h"

namespace ember {

struct ViewMapping {
  Vector2 center{};          // world point at the middle of the viewport
  float pixelsPerUnit = 80;  // at scale 1
  Rect viewport{0, 0, 1280, 720};
  float scale = 1;

  Vector2 ToPixel(Vector2 world) const {
    return {(viewport.width * 0.5f + (world.x - center.x) * pixelsPerUnit) * scale,
            (viewport.height * 0.5f - (world.y - center.y) * pixelsPerUnit) * scale};
  }
  float ToPixels(float worldLength) const { return worldLength * pixelsPerUnit * scale; }
  // World box seen by the viewport, for culling.
  Vector2 worldMin() const {
    return center - Vector2{viewport.width, viewport.height} * (0.5f / pixelsPerUnit);
  }
  Vector2 worldMax() const {
    return center + Vector2{viewport.width, viewport.height} * (0.5f / pixelsPerUnit);
  }
};

}  // namespace ember
