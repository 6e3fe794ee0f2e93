#include "platform/graphics/triangulator.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace ember {
namespace {

// P lies inside triangle ABC or on one of its edges (ABC counter-clockwise).
bool InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
  const float edgeBC = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
  const float edgeCA = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
  const float edgeAB = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return edgeBC >= 0 && edgeCA >= 0 && edgeAB >= 0;
}

}  // namespace

float Triangulator::Area() const {
  const std::size_t n = points_.size();
  float a = 0;
  for (std::size_t p = n - 1, q = 0; q < n; p = q++)
    a += points_[p].x * points_[q].y - points_[q].x * points_[p].y;
  return a * 0.5f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& order) const {
  const Vector2 a = points_[static_cast<std::size_t>(order[static_cast<std::size_t>(u)])];
  const Vector2 b = points_[static_cast<std::size_t>(order[static_cast<std::size_t>(v)])];
  const Vector2 c = points_[static_cast<std::size_t>(order[static_cast<std::size_t>(w)])];
  // A reflex or flat corner is no ear.
  const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (cross < std::numeric_limits<float>::denorm_min()) return false;
  for (int p = 0; p < n; ++p) {
    if (p == u || p == v || p == w) continue;
    const Vector2 other = points_[static_cast<std::size_t>(order[static_cast<std::size_t>(p)])];
    if (InsideTriangle(a, b, c, other)) return false;
  }
  return true;
}

std::vector<int> Triangulator::Triangulate() const {
  std::vector<int> indices;
  const int n = static_cast<int>(points_.size());
  if (n < 3) return indices;
  indices.reserve(3 * static_cast<std::size_t>(n - 2));

  // Clip on a counter-clockwise working order, whichever way the outline runs.
  std::vector<int> order(static_cast<std::size_t>(n));
  const bool counterClockwise = Area() > 0;
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = counterClockwise ? i : n - 1 - i;

  int nv = n;
  int tries = 2 * nv;
  for (int v = nv - 1; nv > 2;) {
    // Out of tries: the outline is degenerate or crosses itself.
    if (tries-- <= 0) return indices;
    int u = v;
    if (u >= nv) u = 0;
    v = u + 1;
    if (v >= nv) v = 0;
    int w = v + 1;
    if (w >= nv) w = 0;
    if (!Snip(u, v, w, nv, order)) continue;
    indices.push_back(order[static_cast<std::size_t>(u)]);
    indices.push_back(order[static_cast<std::size_t>(v)]);
    indices.push_back(order[static_cast<std::size_t>(w)]);
    order.erase(order.begin() + v);  // the search goes on from v, which now holds the next point
    --nv;
    tries = 2 * nv;
  }
  // Last clipped first, and each triangle turned clockwise.
  std::reverse(indices.begin(), indices.end());
  return indices;
}

}  // namespace ember
