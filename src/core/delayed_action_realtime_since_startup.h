#pragma once
// Follow-ups on real time since start-up, read afresh at every query: the clock advances within
// a frame and while the game is paused (resume after the pause panel, scene-load delays).
#include "core/delayed_action_base.h"

namespace ember {

class DelayedActionRealtimeSinceStartup : public DelayedActionBase {
  EMBER_COMPONENT(DelayedActionRealtimeSinceStartup)

  float now() const;

  int At(float time, Action action) override;
  int Delay(float delay, Action action) { return At(now() + delay, std::move(action)); }

  void Update() override;
};

}  // namespace ember
