/*
 * Turns an alpha mask into a small convex polygon in world units. OutlineFromAlpha gathers corner
 * points row by row, moves them around the pivot and hands them to ConvexHull. SimplifyPolygon
 * then trims that hull in place.
 */
#include "platform/render/sprite_outline.h"

#include <cmath>

#include "platform/render/light_painter.h"

namespace ember {
namespace {

float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

}  // namespace

void SimplifyPolygon(std::vector<Vector2>& polygon, int maxPoints) {
  if (maxPoints < 3) maxPoints = 3;
  // Each removal changes the triangles of the two neighbours, so all areas are measured again on
  // every pass. Among equal areas the lowest index goes first.
  while (static_cast<int>(polygon.size()) > maxPoints) {
    std::size_t n = polygon.size(), best = 0;
    float bestArea = INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
      float a = TriangleArea(polygon[(i + n - 1) % n], polygon[i], polygon[(i + 1) % n]);
      if (a < bestArea) {
        bestArea = a;
        best = i;
      }
    }
    polygon.erase(polygon.begin() + static_cast<long>(best));
  }
}

std::vector<Vector2> OutlineFromAlpha(const std::uint8_t* alpha, int width, int height,
                                      Vector2 pivot, float pixelsPerUnit, int maxPoints) {
  // The outer corners of each row's first and last opaque pixel hold the whole hull.
  std::vector<Vector2> corners;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = alpha + static_cast<std::ptrdiff_t>(y) * width;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      if (row[x] >= 128) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    for (float py : {static_cast<float>(y), static_cast<float>(y + 1)}) {
      corners.push_back({static_cast<float>(first), py});
      // One past the last opaque pixel is its right edge: opaque pixels 2 to 5 span x from 2 to 6.
      corners.push_back({static_cast<float>(last + 1), py});
    }
  }
  std::vector<Vector2> hull;
  if (corners.empty()) return hull;
  // Pixels (y down) to world units around the pivot (y up).
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // In a 100 x 300 picture with its pivot in the middle and 100 pixels per unit, the corner (0, 0)
  // becomes (-0.5, 1.5).
  for (Vector2& p : corners)
    p = Vector2{p.x - pivot.x * w, (h - p.y) - pivot.y * h} / pixelsPerUnit;
  ConvexHull(corners, hull);
  SimplifyPolygon(hull, maxPoints);
  return hull;
}

}  // namespace ember
