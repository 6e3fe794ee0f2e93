#include "core/delayed_action.h"

#include <utility>

#include "platform/game_object.h"

namespace ember {
namespace {
// A scheduler that is gone with its object (or its engine) is made again.
template <class Scheduler>
Scheduler* GetOrCreate(Ref<Scheduler>& slot, const char* objectName) {
  if (!slot) slot = CreateGhost(objectName)->AddComponent<Scheduler>();
  return slot.Get();
}
}  // namespace

DelayedActionTime* DelayedAction::time() {
  // The scaled-time scheduler's object is called plainly "DelayedAction".
  return GetOrCreate(time_, "DelayedAction");
}

DelayedActionUnscaledTime* DelayedAction::unscaledTime() {
  return GetOrCreate(unscaledTime_, "DelayedActionUnscaledTime");
}

DelayedActionRealtimeSinceStartup* DelayedAction::realtimeSinceStartup() {
  return GetOrCreate(realtimeSinceStartup_, "DelayedActionRealtimeSinceStartup");
}

DelayedActionFrames* DelayedAction::frames() {
  return GetOrCreate(frames_, "DelayedActionFrames");
}

DelayedActionCustomTime* DelayedAction::CreateUsingCustomTime(std::function<float()> timeProvider) {
  auto* scheduler = CreateGhost("DelayedActionCustomTime")->AddComponent<DelayedActionCustomTime>();
  scheduler->timeProvider = std::move(timeProvider);
  return scheduler;
}

}  // namespace ember
