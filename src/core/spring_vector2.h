#pragma once
// The two-component form of SpringOne: the same fixed 1 ms steps, per component.
#include "platform/math/vector.h"

namespace ember {

class SpringVector2 {
 public:
  SpringVector2() = default;
  SpringVector2(float spring, float damp) : spring(spring), damp(damp) {}

  Vector2 target;
  Vector2 current;
  Vector2 velocity;
  float spring = 100;
  float damp = 20;

  // Advances by `deltaTime` seconds and returns `current`.
  Vector2 Update(float deltaTime);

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

}  // namespace ember
