/*
 * Connects the scheduler clocks to the engine's time and hands out the schedulers themselves. The
 * four shared ones live in static slots that are filled on demand, while a custom-time scheduler
 * is built anew and bypasses the slots.
 */
#include "core/delayed_action.h"

#include <utility>

#include "platform/objects/game_object.h"
#include "platform/time/time.h"

namespace ember {

float GameTimeClock::now() const {
  return Time::time();
}

float UnscaledTimeClock::now() const {
  return Time::unscaledTime();
}

float RealtimeSinceStartupClock::now() const {
  return Time::realtimeSinceStartup();
}

int FrameClock::now() const {
  return Time::frameCount();
}

namespace {
// A scheduler that is gone with its object (or its engine) is made again.
template <class Scheduler>
Scheduler* GetOrCreate(Ref<Scheduler>& slot, const char* objectName) {
  // A filled slot is returned as it is, so callers on one clock share one queue and one run of
  // ids.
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
  // The provider can be set only after AddComponent has built the scheduler; until this line its
  // clock reads the stub's 0.
  scheduler->timeProvider = std::move(timeProvider);
  return scheduler;
}

}  // namespace ember
