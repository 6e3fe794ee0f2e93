/*
 * Checks the stopwatch's sums against a clock set by hand, then its default clock for steps
 * backwards. FakeTicks returns the shared g_ticks, so the first test decides how much time passes
 * between two calls.
 */
#include "platform/time/stopwatch.h"

#include <gtest/gtest.h>

namespace ember {
namespace {

std::int64_t g_ticks = 0;
std::int64_t FakeTicks() {
  return g_ticks;
}

TEST(StopwatchTest, MeasuresOnlyWhileRunning) {
  g_ticks = 1'000;
  Stopwatch watch(&FakeTicks);
  EXPECT_EQ(watch.ElapsedTicks(), 0);
  watch.Start();
  g_ticks = 1'500;
  EXPECT_EQ(watch.ElapsedTicks(), 500);
  watch.Start();  // already running: keeps its start
  watch.Stop();
  g_ticks = 9'000;
  EXPECT_EQ(watch.ElapsedTicks(), 500);
  // Starting again adds to the 500 kept by Stop: 9'000 to 9'250 gives 250 more, so 750.
  watch.Start();
  g_ticks = 9'250;
  EXPECT_EQ(watch.ElapsedTicks(), 750);
  watch.Restart();
  EXPECT_EQ(watch.ElapsedTicks(), 0);
  EXPECT_TRUE(watch.IsRunning());
  g_ticks += Stopwatch::kTicksPerSecond / 2;
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.5);
  watch.Reset();
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.ElapsedTicks(), 0);
}

TEST(StopwatchTest, SteadyTicksNeverGoBack) {
  Stopwatch watch = Stopwatch::StartNew();
  std::int64_t last = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t now = watch.ElapsedTicks();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace ember
