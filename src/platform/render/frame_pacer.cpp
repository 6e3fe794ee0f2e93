/*
 * Sleeps out the rest of each frame, keeping the due time in frameStart_ from one Pace call to the
 * next.
 */
#include "platform/render/frame_pacer.h"

#include <thread>

namespace ember {

FramePacer::FramePacer()
    : FramePacer(Clock::now, [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

FramePacer::FramePacer(Now now, SleepUntil sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void FramePacer::Pace(int framesPerSecond) {
  Clock::time_point now = now_();
  if (framesPerSecond <= 0) {
    frameStart_.reset();
    return;
  }
  if (!frameStart_) {
    frameStart_ = now;  // the first paced frame: its start is unknown, so the next starts now
    return;
  }
  auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / framesPerSecond));
  Clock::time_point due = *frameStart_ + period;
  if (now < due) {
    frameStart_ = due;
    sleepUntil_(due);
  } else {
    // At 50 fps the period is 20 ms: 5 ms late keeps the old schedule, 30 ms late restarts from
    // now.
    frameStart_ = now - due < period ? due : now;
  }
}

}  // namespace ember
