/*
 * Steps a point through the shared integrator, keeping leftover time in `rest_`.
 */
#include "core/spring_vector2.h"

#include "core/spring_step.h"

namespace ember {

Vector2 SpringVector2::Update(float deltaTime) {
  StepSpring(current, velocity, target, spring, damp, rest_, deltaTime, kStep);
  return current;
}

}  // namespace ember
