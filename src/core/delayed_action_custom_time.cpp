/*
 * Runs or queues actions by comparing their time with the caller's provider.
 */
#include "core/delayed_action_custom_time.h"

#include "platform/component_registry.h"

namespace ember {

int DelayedActionCustomTime::At(float time, Action action) {
  if (time <= now()) return RunNow(action);
  return DelayedActionBase::At(time, std::move(action));
}

void DelayedActionCustomTime::Update() {
  // Strict: at reading 5 an entry for 5 stays queued.
  RunDueActions([this](float time) { return time < now(); });
}

}  // namespace ember

EMBER_REGISTER_COMPONENT(ember::DelayedActionCustomTime);
