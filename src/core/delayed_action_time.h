#pragma once
// Follow-ups on scaled game time: they wait through a pause (time scale 0).
#include <optional>

#include "core/delayed_action_base.h"

namespace ember {

class DelayedActionTime : public DelayedActionBase {
  EMBER_COMPONENT(DelayedActionTime)

  // Scaled game time in seconds; constant within a frame.
  float now() const;

  // Runs `action` before returning when `time` is not after now.
  int At(float time, Action action) override;
  int Delay(float delay, Action action) { return At(now() + delay, std::move(action)); }
  // Replaces the follow-up `id` names (if any) with `action` after `delay`; `id` receives the
  // new id. One variable per kind of follow-up keeps at most one of them pending.
  int DelayUnique(std::optional<int>& id, float delay, Action action);

  void Update() override;
};

}  // namespace ember
