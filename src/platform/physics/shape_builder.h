#pragma once
// Private to the physics layer. A collider describes its geometry here in its object's local
// space; the builder maps every point into the frame of the body it will live on (taking the
// object's world scale and its pose relative to the body) and splits outlines into the convex
// pieces the simulation needs. Degenerate pieces (no area, points closer than the weld
// distance) are dropped instead of being handed to the simulation, and so are pieces with a
// coordinate that is not finite or too large for the simulation's arithmetic (it asserts on them
// and ends the game); those are counted as refused.
#include <vector>

#include "platform/math/vector.h"

namespace ember {

struct ShapePiece {
  enum class Kind { Polygon, Circle, Segment };
  static constexpr int kMaxVertices = 8;
  Kind kind = Kind::Polygon;
  Vector2 points[kMaxVertices];  // polygon: counter-clockwise, convex; segment: two ends
  int count = 0;
  Vector2 center{};  // circle
  float radius = 0;  // circle
};

// Maps a point of the collider's local space into the body frame.
struct ShapeFrame {
  // Columns of the linear part and the translation: body = a * x + b * y + t.
  Vector2 a{1, 0}, b{0, 1}, t{};
  Vector2 Apply(Vector2 p) const { return a * p.x + b * p.y + t; }
  // Mirrored frames (an odd number of negative scales) flip the winding of outlines.
  bool mirrored() const { return a.x * b.y - a.y * b.x < 0; }
  // How much a circle grows: the larger scale, like a round shape on a stretched object.
  float radiusScale() const;
};

class ShapeBuilder {
 public:
  explicit ShapeBuilder(const ShapeFrame& frame) : frame_(frame) {}

  void AddBox(Vector2 center, Vector2 size);
  void AddCircle(Vector2 center, float radius);
  // A closed outline in either winding, convex or not.
  void AddPolygon(const std::vector<Vector2>& outline);
  // An open line: one segment per pair of neighbours.
  void AddPolyline(const std::vector<Vector2>& points);

  const std::vector<ShapePiece>& pieces() const { return pieces_; }
  // Shapes left out because a point or radius was not finite or beyond kLargestCoordinate.
  int refused() const { return refused_; }

  // Areas and inertia grow with the fourth power of the coordinates: beyond this they overflow
  // a float.
  static constexpr float kLargestCoordinate = 1e9f;

 private:
  void AddConvex(const Vector2* points, int count);
  // False (and counted) when a point is not finite or too large.
  bool Usable(const std::vector<Vector2>& points);
  ShapeFrame frame_;
  std::vector<ShapePiece> pieces_;
  int refused_ = 0;
};

// Geometry helpers, exposed for tests.
float SignedArea(const std::vector<Vector2>& outline);
bool IsConvex(const std::vector<Vector2>& counterClockwise);
// Ear clipping of a simple counter-clockwise outline into triangles (indices into it).
std::vector<int> Triangulate(const std::vector<Vector2>& counterClockwise);

}  // namespace ember
