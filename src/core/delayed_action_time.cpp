#include "core/delayed_action_time.h"

#include "platform/component_registry.h"
#include "platform/time.h"

namespace ember {

float DelayedActionTime::now() const {
  return Time::time();
}

int DelayedActionTime::At(float time, Action action) {
  if (time <= now()) return RunNow(action);
  return DelayedActionBase::At(time, std::move(action));
}

int DelayedActionTime::DelayUnique(std::optional<int>& id, float delay, Action action) {
  Remove(id);
  id = At(now() + delay, std::move(action));
  return *id;
}

void DelayedActionTime::Update() {
  // An entry due exactly now waits until the clock has moved past it.
  RunDueActions([this](float time) { return time < now(); });
}

}  // namespace ember

EMBER_REGISTER_COMPONENT(ember::DelayedActionTime);
