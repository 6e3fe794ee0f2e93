#pragma once
// The shared schedulers, one per clock, each created on first use on a hidden object that
// survives scene loads (the Service Locator pattern). Game code reaches every follow-up here:
//   DelayedAction::time()->Delay(0.5f, [] { ... });
#include <functional>

#include "core/delayed_action_custom_time.h"
#include "core/delayed_action_frames.h"
#include "core/delayed_action_realtime_since_startup.h"
#include "core/delayed_action_time.h"
#include "core/delayed_action_unscaled_time.h"
#include "platform/ref.h"

namespace ember {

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
