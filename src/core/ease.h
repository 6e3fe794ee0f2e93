#pragma once
// Easing curves on a normalized time, normally in [0, 1].
namespace ember {

struct Ease {
  Ease() = delete;

  static constexpr float CubicIn(float x) { return x * x * x; }
  static constexpr float QuadraticOut(float t) { return -((t - 2) * t); }
  // Half-way belongs to the second (decelerating) half.
  static constexpr float QuadraticInOut(float p) {
    if (p < 0.5f) return (p + p) * p;
    return 4 * p + (-2 * p) * p - 1;
  }
};

}  // namespace ember
