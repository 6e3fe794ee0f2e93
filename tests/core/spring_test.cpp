// Springs step in fixed 1 ms steps and carry the remainder, so their path does not depend on
// how the caller slices time.
#include <gtest/gtest.h>

#include <cmath>

#include "core/spring.h"

namespace ember {
namespace {

SpringOne PulledToOne() {
  SpringOne s;
  s.target = 1;
  return s;
}

TEST(SpringOneTest, DefaultsAreCriticallyDamped) {
  SpringOne s;
  EXPECT_EQ(s.spring, 100);
  EXPECT_EQ(s.damp, 20);
  // A spring without overshoot needs damp = 2 * sqrt(spring), here 2 * 10 = 20. Changing one
  // default means changing the other.
  EXPECT_FLOAT_EQ(s.damp, 2 * std::sqrt(s.spring));
  SpringOne tuned(50, 3);
  EXPECT_EQ(tuned.spring, 50);
  EXPECT_EQ(tuned.damp, 3);
  EXPECT_EQ(tuned.current, 0);
}

TEST(SpringOneTest, NoStepUntilMoreThanOneStepOfTimeIsOwed) {
  SpringOne s = PulledToOne();
  EXPECT_EQ(s.Update(0.0005f), 0);
  EXPECT_EQ(s.Update(0.0005f), 0);  // exactly one step owed is not more than one
  EXPECT_EQ(s.rest(), 0.001f);
  EXPECT_EQ(s.velocity, 0);

  float after = s.Update(0.0005f);
  // One step: velocity = 1 * 100 * 0.001 * (1 - 0.02); position += velocity * 0.001.
  EXPECT_FLOAT_EQ(s.velocity, 0.098f);
  EXPECT_FLOAT_EQ(after, 0.000098f);
  // 0.0015 s was owed and one step of 0.001 s was paid.
  EXPECT_NEAR(s.rest(), 0.0005f, 1e-7f);
}

TEST(SpringOneTest, TenAndAHalfStepsTakeTenAndKeepTheHalf) {
  SpringOne stepped = PulledToOne();
  stepped.Update(0.0105f);
  EXPECT_NEAR(stepped.rest(), 0.0005f, 1e-6f);

  // The same ten steps by hand. The order counts: pull, then damping, then a move with the new
  // velocity; another order gives other numbers.
  SpringOne manual = PulledToOne();
  for (int i = 0; i < 10; ++i) {
    manual.velocity += (manual.target - manual.current) * manual.spring * 0.001f;
    manual.velocity *= 1 - manual.damp * 0.001f;
    manual.current += manual.velocity * 0.001f;
  }
  EXPECT_FLOAT_EQ(stepped.current, manual.current);
  EXPECT_FLOAT_EQ(stepped.velocity, manual.velocity);
}

TEST(SpringOneTest, ManySmallCallsFollowTheSamePathAsOneLargeCall) {
  SpringOne once = PulledToOne();
  SpringOne sliced = PulledToOne();
  once.Update(0.5f);
  // Each call brings about 1.67 ms, so it takes one step or two. Without the carried remainder it
  // would take 300 steps in all instead of about 500.
  for (int i = 0; i < 300; ++i) sliced.Update(0.5f / 300);
  // Rounding may move a step from one call to the next: compare within one step's motion.
  EXPECT_NEAR(sliced.current, once.current, 0.002f);
  EXPECT_GT(once.current, 0.9f);
}

TEST(SpringOneTest, SettlesOnTheTargetWithoutOvershootWhenCriticallyDamped) {
  SpringOne s = PulledToOne();
  float highest = 0;
  for (int frame = 0; frame < 200; ++frame) highest = std::fmax(highest, s.Update(0.02f));
  EXPECT_NEAR(s.current, 1, 1e-3f);
  EXPECT_LE(highest, 1.001f);
}

TEST(SpringOneTest, FollowsATargetThatMovesBetweenCallsAndReadsTuningEachCall) {
  SpringOne s = PulledToOne();
  s.Update(0.1f);
  s.target = -1;
  // 400 and 40 keep 2 * sqrt(spring) = damp, so the spring still settles without swinging.
  s.spring = 400;
  s.damp = 40;
  for (int i = 0; i < 100; ++i) s.Update(0.02f);
  EXPECT_NEAR(s.current, -1, 1e-3f);
}

TEST(SpringOneTest, SnapJumpsToTheTargetAndStays) {
  SpringOne s = PulledToOne();
  // Leaves speed and half a step of time behind, so that Snap has something to clear.
  s.Update(0.0305f);
  s.target = 7;
  s.Snap();
  EXPECT_EQ(s.current, 7);
  EXPECT_EQ(s.velocity, 0);
  EXPECT_EQ(s.rest(), 0);
  for (float dt : {0.0005f, 0.02f, 1.0f}) EXPECT_EQ(s.Update(dt), 7);
}

TEST(SpringVector2Test, EachComponentMovesLikeASpringOne) {
  SpringVector2 pair(150, 10);
  pair.target = {1, -2};
  SpringOne x(150, 10), y(150, 10);
  x.target = 1;
  y.target = -2;
  // The first slice is under one step and takes none; with the second, 1.1 ms are owed and one
  // step is taken.
  for (float dt : {0.0004f, 0.0007f, 0.016f, 0.033f, 0.02f}) {
    Vector2 now = pair.Update(dt);
    // Compared exactly, so the pair must do the same arithmetic in the same order as the single
    // spring. One remainder serves both components.
    EXPECT_EQ(now.x, x.Update(dt));
    EXPECT_EQ(now.y, y.Update(dt));
  }
  EXPECT_EQ(pair.rest(), x.rest());
}

}  // namespace
}  // namespace ember
