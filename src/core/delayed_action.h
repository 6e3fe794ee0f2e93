#pragma once
// The shared schedulers, one per clock, each created on first use on a hidden object that
// survives scene loads (the Service Locator pattern). Game code reaches every follow-up here:
//   DelayedAction::time()->Delay(0.5f, [] { ... });
#include <functional>

#include "core/delayed_action_scheduler.h"
#include "platform/objects/ref.h"

namespace ember {

// Follow-ups on scaled game time: they wait through a pause.
class DelayedActionTime : public DelayedActionScheduler<GameTimeClock> {
  EMBER_COMPONENT(DelayedActionTime)
};

// Follow-ups on unscaled frame time: they keep running while the game is paused.
class DelayedActionUnscaledTime : public DelayedActionScheduler<UnscaledTimeClock> {
  EMBER_COMPONENT(DelayedActionUnscaledTime)
};

// Follow-ups on real time since start-up, which goes on while the game is paused.
class DelayedActionRealtimeSinceStartup : public DelayedActionScheduler<RealtimeSinceStartupClock> {
  EMBER_COMPONENT(DelayedActionRealtimeSinceStartup)
};

// Follow-ups on the frame counter.
class DelayedActionFrames : public DelayedActionScheduler<FrameClock> {
  EMBER_COMPONENT(DelayedActionFrames)

  using DelayedActionScheduler<FrameClock>::At;
  // The frame is `time` truncated toward zero (2.7 -> 2, -0.5 -> 0).
  int At(float time, Action action) { return At(ToFrame(time), std::move(action)); }
};

// Follow-ups on a clock the caller supplies in `timeProvider`.
class DelayedActionCustomTime : public DelayedActionScheduler<CustomTimeClock> {
  EMBER_COMPONENT(DelayedActionCustomTime)
};

class DelayedAction {
 public:
  DelayedAction() = delete;

  static DelayedActionTime* time();
  static DelayedActionUnscaledTime* unscaledTime();
  static DelayedActionRealtimeSinceStartup* realtimeSinceStartup();
  static DelayedActionFrames* frames();
  // A new scheduler on its own hidden object every call; nothing else keeps it, so the caller
  // holds the only reference.
  static DelayedActionCustomTime* CreateUsingCustomTime(std::function<float()> timeProvider);

 private:
  static inline Ref<DelayedActionTime> time_;
  static inline Ref<DelayedActionUnscaledTime> unscaledTime_;
  static inline Ref<DelayedActionRealtimeSinceStartup> realtimeSinceStartup_;
  static inline Ref<DelayedActionFrames> frames_;
};

}  // namespace ember
