#pragma once
// Holds the loop to a target frame rate. Each frame is due one period after the one before; a
// frame that ends early sleeps until the next is due, a late one is followed at once. Targets
// advance by whole periods, so oversleeping one frame does not shift the ones after it. A frame
// more than a period late starts the count again from now instead of rushing to catch up.
#include <chrono>
#include <functional>
#include <optional>

namespace ember {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using SleepUntil = std::function<void(Clock::time_point)>;

  // The real clock and sleep by default; tests hand in a simulated pair.
  FramePacer();
  FramePacer(Now now, SleepUntil sleepUntil);

  // Called when a frame has been shown; 0 or less means unpaced.
  void Pace(int framesPerSecond);

 private:
  Now now_;
  SleepUntil sleepUntil_;
  std::optional<Clock::time_point> frameStart_;  // when the frame now ending was due
};

}  // namespace ember
