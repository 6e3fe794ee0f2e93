#pragma once
// Triangulator: ear clipping on a simple polygon given as a list of 2D points. The output is
// three indices into the points per triangle, every triangle clockwise in a y-up plane,
// whichever way the outline runs.
#include <vector>

#include "platform/math/vector.h"

namespace ember {

class Triangulator {
 public:
  explicit Triangulator(std::vector<Vector2> points) : points_(std::move(points)) {}

  // Empty for fewer than three points. A degenerate or self-intersecting outline runs out of
  // tries and yields the triangles found until then, in the order they were clipped.
  std::vector<int> Triangulate() const;

 private:
  // Signed area by the shoelace formula: positive for a counter-clockwise outline.
  float Area() const;
  // Whether corner (u, v, w) of the working order is an ear that can be clipped.
  bool Snip(int u, int v, int w, int n, const std::vector<int>& order) const;

  std::vector<Vector2> points_;
};

}  // namespace ember
