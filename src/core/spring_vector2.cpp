#include "core/spring_vector2.h"

namespace ember {

Vector2 SpringVector2::Update(float deltaTime) {
  rest_ += deltaTime;
  while (rest_ > kStep) {
    rest_ -= kStep;
    velocity += (target - current) * spring * kStep;
    velocity *= 1 - damp * kStep;
    current += velocity * kStep;
  }
  return current;
}

}  // namespace ember
