#pragma once
// Follow-ups on a clock the caller supplies; the provider is called anew at every query.
#include <functional>

#include "core/delayed_action_base.h"

namespace ember {

class DelayedActionCustomTime : public DelayedActionBase {
  EMBER_COMPONENT(DelayedActionCustomTime)

  // Until a caller sets one, the clock stands at 0: times <= 0 run at once, later ones wait.
  static float stub() { return 0; }
  std::function<float()> timeProvider = stub;

  float now() const { return timeProvider(); }

  int At(float time, Action action) override;
  int Delay(float delay, Action action) { return At(now() + delay, std::move(action)); }

  void Update() override;
};

}  // namespace ember
