#pragma once
// Lines for the debug overlay (F3), in world units. Anyone may add lines during a frame; they
// are drawn over the picture at that frame's end and then dropped. Lines are only kept while
// the overlay is shown, so game code may call these freely. Painters registered with
// AddPainter run every frame the overlay is shown (the camera draws its lane markers there).
// Lines, painters and whether the overlay shows are the current engine's: a new engine starts
// hidden, with none.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine_state.h"
#include "platform/math/vector.h"

namespace ember {

class DebugDraw {
 public:
  using Painter = std::function<void()>;

  static bool visible() { return state().visible; }
  static void SetVisible(bool on) {
    DebugDrawState& s = state();
    s.visible = on;
    if (!on) s.lines.clear();
  }
  static void Toggle() { SetVisible(!visible()); }

  static void Line(Vector2 from, Vector2 to, Color color) {
    DebugDrawState& s = state();
    if (s.visible) s.lines.push_back({from, to, color});
  }
  static void Box(Vector2 center, Vector2 size, float degrees, Color color);
  static void Circle(Vector2 center, float radius, Color color, int segments = 24);
  static void Polygon(const std::vector<Vector2>& points, bool closed, Color color);

  // Returns a handle for RemovePainter.
  static int AddPainter(Painter painter);
  static void RemovePainter(int handle);
  // Runs the painters (the overlay does this before it draws the lines).
  static void RunPainters();

  static const std::vector<DebugLine>& lines() { return state().lines; }
  static void ClearLines() { state().lines.clear(); }

 private:
  // The current engine's overlay.
  static DebugDrawState& state() { return EngineState::Current().debugDraw; }
};

}  // namespace ember
