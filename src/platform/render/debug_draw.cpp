/*
 * Breaks boxes, circles and point chains into single lines for the debug overlay, and keeps the
 * painters that add more each frame. The shapes end in Line, which stores into the current
 * engine's state; while the overlay is hidden they return before computing anything.
 */
#include "platform/render/debug_draw.h"

#include <cmath>
#include <numbers>

namespace ember {

void DebugDraw::Box(Vector2 center, Vector2 size, float degrees, Color color) {
  if (!visible()) return;
  float rad = degrees * std::numbers::pi_v<float> / 180;
  float c = std::cos(rad), s = std::sin(rad);
  Vector2 h = size * 0.5f;
  Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (Vector2& p : corners) p = center + Vector2{p.x * c - p.y * s, p.x * s + p.y * c};
  for (int i = 0; i < 4; ++i) Line(corners[i], corners[(i + 1) % 4], color);
}

void DebugDraw::Circle(Vector2 center, float radius, Color color, int segments) {
  // Fewer than 3 segments enclose no area. With 24, each step turns 15 degrees and the last, at
  // 360, closes the ring.
  if (!visible() || segments < 3) return;
  float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
  Vector2 prev = center + Vector2{radius, 0};
  for (int i = 1; i <= segments; ++i) {
    float a = step * static_cast<float>(i);
    Vector2 next = center + Vector2{std::cos(a), std::sin(a)} * radius;
    Line(prev, next, color);
    prev = next;
  }
}

void DebugDraw::Polygon(const std::vector<Vector2>& points, bool closed, Color color) {
  if (!visible() || points.size() < 2) return;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) Line(points[i], points[i + 1], color);
  // Two points already have their line, and closing them would draw it twice.
  if (closed && points.size() > 2) Line(points.back(), points.front(), color);
}

int DebugDraw::AddPainter(Painter painter) {
  DebugDrawState& s = state();
  // Handles count up and are not reused, so a stale one cannot remove a later painter.
  int handle = s.nextPainter++;
  s.painters.emplace_back(handle, std::move(painter));
  return handle;
}

void DebugDraw::RemovePainter(int handle) {
  std::erase_if(state().painters, [handle](const auto& p) { return p.first == handle; });
}

void DebugDraw::RunPainters() {
  if (!visible()) return;
  auto snapshot = state().painters;  // a painter may remove itself
  for (auto& [handle, painter] : snapshot) painter();
}

}  // namespace ember
