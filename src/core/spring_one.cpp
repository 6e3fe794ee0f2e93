#include "core/spring_one.h"

namespace ember {

float SpringOne::Update(float deltaTime) {
  rest_ += deltaTime;
  while (rest_ > kStep) {
    rest_ -= kStep;
    // Semi-implicit Euler: velocity first (spring force, then damping), then the position.
    velocity += (target - current) * spring * kStep;
    velocity *= 1 - damp * kStep;
    current += velocity * kStep;
  }
  return current;
}

void SpringOne::Snap() {
  current = target;
  velocity = 0;
  rest_ = 0;
}

}  // namespace ember
