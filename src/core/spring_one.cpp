/*
 * Steps one float through the shared integrator; Snap also discards the carried time remainder.
 */
#include "core/spring_one.h"

#include "core/spring_step.h"

namespace ember {

float SpringOne::Update(float deltaTime) {
  StepSpring(current, velocity, target, spring, damp, rest_, deltaTime, kStep);
  return current;
}

void SpringOne::Snap() {
  current = target;
  velocity = 0;
  rest_ = 0;
}

}  // namespace ember
