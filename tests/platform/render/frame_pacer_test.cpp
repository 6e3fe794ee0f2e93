// The frame pacer on a simulated clock: early frames sleep until they are due, late ones do not
// sleep at all, and the targets stay on whole periods however long each frame worked.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/render/frame_pacer.h"

namespace ember {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

class FramePacerTest : public ::testing::Test {
 protected:
  // Sleeping moves the simulated clock to the wake-up time.
  FramePacer pacer_{[this] { return now_; },
                    [this](Clock::time_point t) {
                      sleeps_.push_back(t - start_);
                      if (t > now_) now_ = t;
                    }};
  Clock::time_point start_{std::chrono::seconds(1000)};
  Clock::time_point now_ = start_;
  std::vector<Clock::duration> sleeps_;  // each wake-up, from the start

  // One frame that works for `work` and is then paced.
  void Frame(Clock::duration work, int fps) {
    now_ += work;
    pacer_.Pace(fps);
  }
};

constexpr Clock::duration Period(int fps) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

TEST_F(FramePacerTest, AnEarlyFrameSleepsUntilItIsDueAndTargetsDoNotDrift) {
  Frame(3ms, 60);  // the first paced frame only starts the count
  EXPECT_TRUE(sleeps_.empty());
  Clock::duration work[] = {1ms, 16ms, 4ms, 9ms, 0ms, 12ms};
  for (Clock::duration w : work) Frame(w, 60);
  ASSERT_EQ(sleeps_.size(), std::size(work));
  for (std::size_t i = 0; i < sleeps_.size(); ++i)
    EXPECT_EQ(sleeps_[i], 3ms + Period(60) * static_cast<int>(i + 1)) << "frame " << i;
}

TEST_F(FramePacerTest, AnOversleptFrameDoesNotShiftTheNext) {
  Frame(0ms, 50);
  Frame(5ms, 50);  // wakes at 20 ms ...
  now_ += 3ms;     // ... but the system let it sleep 3 ms longer
  Frame(5ms, 50);
  ASSERT_EQ(sleeps_.size(), 2u);
  EXPECT_EQ(sleeps_[1], 40ms);
}

struct SlowGameCase {
  const char* name;
  int fps;
  Clock::duration work;
  bool sleeps;
};

void PrintTo(const SlowGameCase& c, std::ostream* os) {
  *os << c.name;
}

class FramePacerSlowGameTest : public FramePacerTest,
                               public ::testing::WithParamInterface<SlowGameCase> {};

// A game whose work is close to or over the period: it sleeps only what is left of each
// period, and not at all once the work is longer.
TEST_P(FramePacerSlowGameTest, FramesFollowAtTheirPeriodOrAtOnce) {
  const SlowGameCase& c = GetParam();
  Frame(0ms, c.fps);
  Clock::time_point last = now_;
  for (int i = 0; i < 20; ++i) {
    Frame(c.work, c.fps);
    Clock::duration frame = now_ - last;
    last = now_;
    if (c.sleeps)
      EXPECT_EQ(frame, Period(c.fps)) << "frame " << i;
    else
      EXPECT_EQ(frame, c.work) << "a late frame is followed at once (frame " << i << ")";
  }
  EXPECT_EQ(sleeps_.size(), c.sleeps ? 20u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePacerSlowGameTest,
                         ::testing::Values(SlowGameCase{"Work54msAt15fps", 15, 54ms, true},
                                           SlowGameCase{"Work66msAt15fps", 15, 66ms, true},
                                           SlowGameCase{"Work70msAt15fps", 15, 70ms, false},
                                           SlowGameCase{"Work150msAt15fps", 15, 150ms, false},
                                           SlowGameCase{"Work17msAt60fps", 60, 17ms, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FramePacerTest, ALittleLateKeepsTheCadenceAndAStallStartsAgain) {
  Frame(0ms, 10);    // due at 100, 200, ...
  Frame(110ms, 10);  // 10 ms late: no sleep, the next is still due at 200
  EXPECT_TRUE(sleeps_.empty());
  Frame(50ms, 10);
  ASSERT_EQ(sleeps_.size(), 1u);
  EXPECT_EQ(sleeps_[0], 200ms);
  Frame(450ms, 10);  // a stall: the count starts again at 650 instead of four frames at once
  Frame(20ms, 10);
  ASSERT_EQ(sleeps_.size(), 2u);
  EXPECT_EQ(sleeps_[1], 750ms);
}

TEST_F(FramePacerTest, UnpacedFramesNeverSleepAndPacingStartsAfreshAfterwards) {
  Frame(0ms, 30);
  Frame(1ms, 0);
  Frame(1ms, -1);
  EXPECT_TRUE(sleeps_.empty());
  Frame(1ms, 10);  // starts the count at 3 ms
  Frame(1ms, 10);
  ASSERT_EQ(sleeps_.size(), 1u);
  EXPECT_EQ(sleeps_[0], 103ms);
}

}  // namespace
}  // namespace ember
