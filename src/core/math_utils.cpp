/*
 * Small stateless helpers for stepping and clamping numbers.
 */
#include "core/math_utils.h"

#include <cmath>

namespace ember {

float MathUtils::MoveTowards(float current, float goal, float amount) {
  float d = goal - current;
  // With amount 3, 8 towards 10 lands on 10, while 0 towards 10 gives 3.
  if (std::fabs(d) < amount) return goal;
  return d < 0 ? current - amount : current + amount;
}

double MathUtils::Clamp01(double d) {
  // NaN fails both tests and is returned unchanged.
  if (d < 0) return 0;
  return d > 1 ? 1 : d;
}

float MathUtils::ClampRotation(float angle, float minAngle, float maxAngle) {
  if (angle > 180) angle -= 360;
  if (minAngle > 180) minAngle -= 360;
  if (maxAngle > 180) maxAngle -= 360;
  if (angle < minAngle) return minAngle;
  if (angle > maxAngle) return maxAngle;
  return angle;
}

}  // namespace ember
