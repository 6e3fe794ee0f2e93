/*
 * Sorts actions into run-now and queued by unscaled time, then releases the queued ones from
 * Update.
 */
#include "core/delayed_action_unscaled_time.h"

#include "platform/component_registry.h"
#include "platform/time.h"

namespace ember {

float DelayedActionUnscaledTime::now() const {
  return Time::unscaledTime();
}

int DelayedActionUnscaledTime::At(float time, Action action) {
  if (time <= now()) return RunNow(action);
  return DelayedActionBase::At(time, std::move(action));
}

void DelayedActionUnscaledTime::Update() {
  // Strict, unlike the test in At: an entry for exactly now waits.
  RunDueActions([this](float time) { return time < now(); });
}

}  // namespace ember

EMBER_REGISTER_COMPONENT(ember::DelayedActionUnscaledTime);
