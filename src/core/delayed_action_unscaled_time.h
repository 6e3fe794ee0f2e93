#pragma once
// Follow-ups on unscaled frame time: they keep running while the game is paused.
#include "core/delayed_action_base.h"

namespace ember {

class DelayedActionUnscaledTime : public DelayedActionBase {
  EMBER_COMPONENT(DelayedActionUnscaledTime)

  // Unscaled seconds since start; constant within a frame.
  float now() const;

  int At(float time, Action action) override;
  int Delay(float delay, Action action) { return At(now() + delay, std::move(action)); }

  void Update() override;
};

}  // namespace ember
