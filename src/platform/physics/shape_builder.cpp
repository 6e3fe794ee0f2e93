/*
 * Turns boxes, circles, outlines and polylines into simple pieces for the simulation: circles,
 * convex polygons of limited size and segments. Points are first mapped through the frame, then
 * checked for size, then welded, so limits and distances apply to the mapped shape. An outline is
 * also turned counter-clockwise, which the convexity test, the triangulation and the final area
 * check rely on. Input that is too large is counted as refused; input that is too small just adds
 * no piece.
 */
#include "platform/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

namespace ember {
namespace {

// Closer points are one point to the simulation (half its linear slop).
constexpr float kWeldDistance = 0.0025f;
// Pieces with less area than this are slivers the solver cannot handle.
constexpr float kMinArea = 1e-6f;

// Positive when b points counter-clockwise from a: (1, 0) and (0, 1) give 1.
float Cross(Vector2 a, Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

// Drops points that weld to their predecessor (and the last one if it welds to the first).
std::vector<Vector2> Welded(const std::vector<Vector2>& in, bool closed) {
  std::vector<Vector2> out;
  out.reserve(in.size());
  // Each point is measured against the last one kept, not the last one read: of x = 0, 0.002,
  // 0.004 the second is dropped and the third stays.
  for (Vector2 p : in)
    if (out.empty() || (p - out.back()).sqrMagnitude() > kWeldDistance * kWeldDistance)
      out.push_back(p);
  // An outline that repeats its first point at the end loses the repeat.
  if (closed && out.size() > 1 &&
      (out.front() - out.back()).sqrMagnitude() <= kWeldDistance * kWeldDistance)
    out.pop_back();
  return out;
}

bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Needs a, b, c counter-clockwise. Points on an edge count as inside.
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

float ShapeFrame::radiusScale() const {
  return std::max(a.magnitude(), b.magnitude());
}

float SignedArea(const std::vector<Vector2>& outline) {
  // Sums the cross products around the ring: the unit square gives 0 + 1 + 1 + 0, halved to 1.
  // Clockwise outlines come out negative, empty ones 0.
  float area = 0;
  for (std::size_t i = 0, n = outline.size(); i < n; ++i)
    area += Cross(outline[i], outline[(i + 1) % n]);
  return 0.5f * area;
}

bool IsConvex(const std::vector<Vector2>& ccw) {
  std::size_t n = ccw.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 a = ccw[i], b = ccw[(i + 1) % n], c = ccw[(i + 2) % n];
    // The small tolerance lets straight corners and rounding noise pass.
    if (Cross(b - a, c - b) < -1e-7f) return false;
  }
  return true;
}

// Returns index triples into `ccw`, n - 2 triangles for n points, and nothing for fewer than
// three.
std::vector<int> Triangulate(const std::vector<Vector2>& ccw) {
  std::vector<int> out;
  std::vector<int> ring(ccw.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  // Each pass clips one ear; a pass that finds none means the outline crosses itself, and the
  // rest is fanned so that the shape is not lost.
  while (ring.size() > 3) {
    bool clipped = false;
    std::size_t n = ring.size();
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
      Vector2 a = ccw[ia], b = ccw[ib], c = ccw[ic];
      if (Cross(b - a, c - b) <= 0) continue;  // a reflex corner is no ear
      bool empty = true;
      for (int j : ring) {
        if (j == ia || j == ib || j == ic) continue;
        // In the L (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), corner (0,0) is no ear because (1,1) lies
        // on the cut from (2,0) to (0,2); corner (2,0) is clipped first.
        if (PointInTriangle(ccw[j], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      // The neighbours now adjoin. n and the positions are out of date, so the scan stops and
      // starts over on the smaller ring.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) {
      for (std::size_t i = 1; i + 1 < ring.size(); ++i)
        out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
      return out;
    }
  }
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

void ShapeBuilder::AddBox(Vector2 center, Vector2 size) {
  Vector2 h = size * 0.5f;
  AddPolygon({center + Vector2{-h.x, -h.y}, center + Vector2{h.x, -h.y}, center + Vector2{h.x, h.y},
              center + Vector2{-h.x, h.y}});
}

bool ShapeBuilder::Usable(const std::vector<Vector2>& points) {
  // Written as a negated <= so that NaN, which fails every comparison, is refused too. One bad
  // point refuses the whole shape and counts once.
  for (Vector2 p : points)
    if (!(std::fabs(p.x) <= kLargestCoordinate && std::fabs(p.y) <= kLargestCoordinate)) {
      ++refused_;
      return false;
    }
  return true;
}

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
  float r = radius * frame_.radiusScale();
  Vector2 mappedCenter = frame_.Apply(center);
  if (!Usable({mappedCenter, {r, 0}})) return;  // the radius counts like a coordinate
  // Also drops zero and negative radii, which pass the size check.
  if (!(r > kWeldDistance)) return;
  ShapePiece piece;
  piece.kind = ShapePiece::Kind::Circle;
  piece.center = mappedCenter;
  piece.radius = r;
  pieces_.push_back(piece);
}

void ShapeBuilder::AddPolygon(const std::vector<Vector2>& outline) {
  std::vector<Vector2> mapped;
  mapped.reserve(outline.size());
  for (Vector2 p : outline) mapped.push_back(frame_.Apply(p));
  if (!Usable(mapped)) return;
  mapped = Welded(mapped, true);
  if (mapped.size() < 3) return;
  // A mirroring frame or a clockwise source gives a negative area.
  if (SignedArea(mapped) < 0) std::reverse(mapped.begin(), mapped.end());
  if (std::fabs(SignedArea(mapped)) < kMinArea) return;
  // A convex outline with too many corners is cut into triangles as well.
  if (IsConvex(mapped) && static_cast<int>(mapped.size()) <= ShapePiece::kMaxVertices) {
    AddConvex(mapped.data(), static_cast<int>(mapped.size()));
    return;
  }
  std::vector<int> tris = Triangulate(mapped);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vector2 tri[3] = {mapped[tris[i]], mapped[tris[i + 1]], mapped[tris[i + 2]]};
    AddConvex(tri, 3);
  }
}

void ShapeBuilder::AddConvex(const Vector2* points, int count) {
  std::vector<Vector2> poly(points, points + count);
  // Welded again because a triangulation cut can join points that lie close together without being
  // neighbours in the outline.
  poly = Welded(poly, true);
  // The area is signed, so a clockwise triangle from the fan of a self-crossing outline is dropped
  // here.
  if (poly.size() < 3 || SignedArea(poly) < kMinArea) return;
  ShapePiece piece;
  piece.kind = ShapePiece::Kind::Polygon;
  piece.count = static_cast<int>(poly.size());
  std::copy(poly.begin(), poly.end(), piece.points);
  pieces_.push_back(piece);
}

void ShapeBuilder::AddPolyline(const std::vector<Vector2>& points) {
  std::vector<Vector2> mapped;
  mapped.reserve(points.size());
  for (Vector2 p : points) mapped.push_back(frame_.Apply(p));
  if (!Usable(mapped)) return;
  // Left open, so a line that ends where it began keeps its closing segment.
  mapped = Welded(mapped, false);
  // n points give n - 1 segments. Adding to i rather than subtracting from the unsigned size keeps
  // an empty list from wrapping round.
  for (std::size_t i = 0; i + 1 < mapped.size(); ++i) {
    ShapePiece piece;
    piece.kind = ShapePiece::Kind::Segment;
    piece.points[0] = mapped[i];
    piece.points[1] = mapped[i + 1];
    piece.count = 2;
    pieces_.push_back(piece);
  }
}

}  // namespace ember
