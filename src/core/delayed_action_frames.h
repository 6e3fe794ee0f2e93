#pragma once
// Follow-ups on the frame counter: Delay(1, ...) runs on the next frame, Delay(0, ...) at once.
// Unlike the time schedulers, an entry runs on the very frame it names.
#include "core/delayed_action_base.h"

namespace ember {

class DelayedActionFrames : public DelayedActionBase {
  EMBER_COMPONENT(DelayedActionFrames)

  // The engine's frame counter.
  int now() const;

  int At(int frame, Action action);
  // The frame is `time` truncated toward zero (2.7 -> 2, -0.5 -> 0).
  int At(float time, Action action) override;
  int Delay(int delay, Action action) { return At(now() + delay, std::move(action)); }

  void Update() override;

  // Truncation toward zero that saturates instead of overflowing (NaN gives frame 0).
  static int ToFrame(float time);
};

}  // namespace ember
