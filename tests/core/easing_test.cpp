// Timed interpolation records, easing curves and the scalar helpers.
#include <gtest/gtest.h>

#include "core/ease.h"
#include "core/lerp_helper.h"
#include "core/math_utils.h"

namespace ember {
namespace {

// Checks the timed interpolation record, the easing curves and the scalar helpers against small
// tables of worked values. This linear function is the interpolator handed to
// LerpHelper::GetValue, which turns the time into a progress, optionally eases it, and then blends
// the two end values.
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

TEST(LerpHelperTest, ProgressIsClampedAroundTheIntervalAndRawOutsideIt) {
  // Runs from 0 to 10 over 2 s, starting at time 10. At 9 the raw progress is (9 - 10) / 2 = -0.5,
  // which the clamped form turns into 0.
  LerpHelper<float> fade(0, 10, 2, 10);
  struct Case {
    float now, normalized, raw;
  };
  for (Case c : {Case{9, 0, -0.5f}, Case{10, 0, 0}, Case{11, 0.5f, 0.5f}, Case{12, 1, 1},
                 Case{13, 1, 1.5f}}) {
    EXPECT_FLOAT_EQ(fade.GetNormalizedTime(c.now), c.normalized) << c.now;
    EXPECT_FLOAT_EQ(fade.normalizedTime(c.now), c.raw) << c.now;
  }
  EXPECT_FLOAT_EQ(fade.GetValue(Lerp, 9), 0);
  EXPECT_FLOAT_EQ(fade.GetValue(Lerp, 11), 5);
  EXPECT_FLOAT_EQ(fade.GetValue(Lerp, 13), 10);
}

TEST(LerpHelperTest, StartAndCompletion) {
  LerpHelper<float> fade(0, 1, 2, 10);
  EXPECT_FALSE(fade.IsStarted(9.99f));
  EXPECT_TRUE(fade.IsStarted(10));
  EXPECT_FALSE(fade.IsComplete(12));  // at the end is not past it
  EXPECT_TRUE(fade.IsComplete(12.001f));
}

TEST(LerpHelperTest, ZeroDurationGivesATinyProgressAndCompletesOncePastTheStart) {
  LerpHelper<float> cut(3, 8, 0, 5);
  // Progress is the same tiny constant before, at and long after the start, so no division by the
  // zero duration occurs. Only IsComplete depends on the time here.
  for (float now : {0.0f, 5.0f, 100.0f}) EXPECT_EQ(cut.GetNormalizedTime(now), 0.00001f);
  EXPECT_FALSE(cut.IsComplete(5));
  EXPECT_TRUE(cut.IsComplete(5.001f));
}

TEST(LerpHelperTest, EasingReshapesTheProgressBeforeInterpolating) {
  LerpHelper<float> move(0, 100, 1, 0);
  // The curve maps 0.5 to 0.75, hence 75 of 100; CubicIn maps it to 0.125, hence 12.5.
  EXPECT_FLOAT_EQ(move.GetValue(Lerp, 0.5f, Ease::QuadraticOut), 75);
  EXPECT_FLOAT_EQ(move.GetValue(Lerp, 0.5f, Ease::CubicIn), 12.5f);
}

TEST(EaseTest, CurvesAtTheirEndsAndKeyPoints) {
  struct Case {
    float (*curve)(float);
    float at, expected;
  };
  const Case cases[] = {
      {Ease::CubicIn, 0, 0},
      {Ease::CubicIn, 0.5f, 0.125f},
      {Ease::CubicIn, 1, 1},
      {Ease::QuadraticOut, 0, 0},
      {Ease::QuadraticOut, 0.5f, 0.75f},
      {Ease::QuadraticOut, 1, 1},
      {Ease::QuadraticInOut, 0, 0},
      {Ease::QuadraticInOut, 0.25f, 0.125f},
      {Ease::QuadraticInOut, 0.5f, 0.5f},
      {Ease::QuadraticInOut, 0.75f, 0.875f},
      {Ease::QuadraticInOut, 1, 1},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve(c.at), c.expected) << c.at;
}

TEST(MathUtilsTest, MoveTowardsStepsAndLands) {
  struct Case {
    float current, goal, amount, expected;
  };
  // The amount is a positive step size in either direction. From 9 towards 10 a step of 3 stops at
  // the goal instead of reaching 12.
  for (Case c : {Case{0, 10, 3, 3}, Case{9, 10, 3, 10}, Case{10, 0, 3, 7}, Case{5, 5, 1, 5},
                 Case{0, 3, 3, 3}})
    EXPECT_EQ(MathUtils::MoveTowards(c.current, c.goal, c.amount), c.expected)
        << c.current << " -> " << c.goal;
}

TEST(MathUtilsTest, ClampRotationWorksAcrossZeroDegrees) {
  struct Case {
    float angle, min, max, expected;
  };
  // Angles are compared in signed degrees: 330 counts as -30 and 350 as -10, so 350 lies inside
  // the range and comes back as -10. 300 becomes -60 and is raised to -30.
  for (Case c : {Case{350, 330, 30, -10}, Case{300, 330, 30, -30}, Case{90, 330, 30, 30},
                 Case{10, 330, 30, 10}, Case{180, -90, 90, 90}})
    EXPECT_EQ(MathUtils::ClampRotation(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(MathUtilsTest, Clamp01AndTau) {
  EXPECT_EQ(MathUtils::Clamp01(-0.5), 0);
  EXPECT_EQ(MathUtils::Clamp01(2), 1);
  EXPECT_EQ(MathUtils::Clamp01(0.25), 0.25);
  EXPECT_EQ(MathUtils::TAU, 6.2831855f);
}

}  // namespace
}  // namespace ember
