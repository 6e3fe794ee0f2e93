/*
 * Compares action times with the real-time clock, both when an action is handed in and on each
 * Update.
 */
#include "core/delayed_action_realtime_since_startup.h"

#include "platform/component_registry.h"
#include "platform/time.h"

namespace ember {

float DelayedActionRealtimeSinceStartup::now() const {
  return Time::realtimeSinceStartup();
}

int DelayedActionRealtimeSinceStartup::At(float time, Action action) {
  if (time <= now()) return RunNow(action);
  return DelayedActionBase::At(time, std::move(action));
}

void DelayedActionRealtimeSinceStartup::Update() {
  // The clock is read again for each entry, so one may come due during the pass.
  RunDueActions([this](float time) { return time < now(); });
}

}  // namespace ember

EMBER_REGISTER_COMPONENT(ember::DelayedActionRealtimeSinceStartup);
