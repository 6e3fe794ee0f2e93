#pragma once
// Lines for the debug overlay (F3), in world units. Anyone may add lines during a frame; they
// are drawn over the picture at that frame's end and then dropped. Lines are only kept while
// the overlay is shown, so game code may call these freely. Painters registered with
// AddPainter run every frame the overlay is shown (the camera draws its lane markers there).
#include <functional>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace ember {

struct DebugLine {
  Vector2 from, to;
  Color color;
};

class DebugDraw {
 public:
  using Painter = std::function<void()>;

  static bool visible() { return visible_; }
  static void SetVisible(bool on) {
    visible_ = on;
    if (!on) lines_.clear();
  }
  static void Toggle() { SetVisible(!visible_); }

  static void Line(Vector2 from, Vector2 to, Color color) {
    if (visible_) lines_.push_back({from, to, color});
  }
  static void Box(Vector2 center, Vector2 size, float degrees, Color color);
  static void Circle(Vector2 center, float radius, Color color, int segments = 24);
  static void Polygon(const std::vector<Vector2>& points, bool closed, Color color);

  // Returns a handle for RemovePainter.
  static int AddPainter(Painter painter);
  static void RemovePainter(int handle);
  // Runs the painters (the overlay does this before it draws the lines).
  static void RunPainters();

  const static std::vector<DebugLine>& lines() { return lines_; }
  static void ClearLines() { lines_.clear(); }

 private:
  static inline bool visible_ = false;
  static inline std::vector<DebugLine> lines_;
  static inline std::vector<std::pair<int, Painter>> painters_;
  static inline int nextPainter_ = 1;
};

}  // namespace ember
