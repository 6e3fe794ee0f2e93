#pragma once
// A damped spring pulling a value towards `target`. It steps itself in fixed 1 ms steps and
// carries the remainder to the next call, so its motion does not depend on the frame rate. Each
// step is semi-implicit Euler: velocity first (spring force, then damping), then the position.
// `SpringOne` pulls a number, `SpringVector2` a point, per component.
#include "platform/math/vector.h"

namespace ember {

template <class T>
class Spring {
 public:
  Spring() = default;
  Spring(float spring, float damp) : spring(spring), damp(damp) {}

  T target{};
  T current{};
  T velocity{};        // units per second
  float spring = 100;  // acceleration per unit of distance to the target
  float damp = 20;     // fraction of the velocity removed per second (critical with the defaults)

  // Advances by `deltaTime` seconds and returns `current`.
  T Update(float deltaTime) {
    rest_ += deltaTime;
    while (rest_ > kStep) {
      rest_ -= kStep;
      velocity += (target - current) * spring * kStep;
      velocity *= 1 - damp * kStep;
      current += velocity * kStep;
    }
    return current;
  }

  // Jumps to the target and stops.
  void Snap() {
    current = target;
    velocity = T{};
    rest_ = 0;
  }

  // Simulated time not yet stepped (between 0 and one step after Update).
  float rest() const { return rest_; }

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("current", current);
    v("velocity", velocity);
    v("spring", spring);
    v("damp", damp);
  }

  static constexpr float kStep = 0.001f;

 private:
  float rest_ = 0;
};

using SpringOne = Spring<float>;
using SpringVector2 = Spring<Vector2>;

}  // namespace ember
