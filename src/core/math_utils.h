#pragma once
// Scalar helpers shared by the moving parts of the game. Angles are degrees.
namespace ember {

struct MathUtils {
  MathUtils() = delete;

  // 2 pi rounded to single precision.
  static constexpr float TAU = 6.2831855f;

  // Steps `current` by `amount` towards `goal`, landing on it once it is closer than `amount`.
  static float MoveTowards(float current, float goal, float amount);
  static double Clamp01(double d);
  // Clamps an angle between two limits after bringing all three from (180, 360] to (-180, 0].
  // ClampRotation(350, 330, 30) is -10: a limit of 330 means -30.
  static float ClampRotation(float angle, float minAngle, float maxAngle);
};

}  // namespace ember
