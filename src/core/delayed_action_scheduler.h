#pragma once
// A scheduler of follow-up actions on one clock. The clock says what "now" is, whether an
// action asked for at a given time runs at once, and when a queued entry is due; everything
// else (queue, ids, removal, the per-frame pass) is shared in DelayedActionBase.
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "core/delayed_action_base.h"

namespace ember {

template <class Clock>
class DelayedActionScheduler : public DelayedActionBase, public Clock {
 public:
  using Reading = typename Clock::Reading;
  using Clock::now;

  // Runs `action` before returning when its time has already come; otherwise queues it.
  int At(Reading time, Action action) {
    if (Clock::RunsAtOnce(time, now())) return RunNow(action);
    return Insert(static_cast<float>(time), std::move(action));
  }
  int Delay(Reading delay, Action action) { return At(now() + delay, std::move(action)); }
  // Replaces the follow-up `id` names (if any) with `action` after `delay`; `id` receives the
  // new id. One variable per kind of follow-up keeps at most one of them pending.
  int DelayUnique(std::optional<int>& id, Reading delay, Action action) {
    Remove(id);
    id = Delay(delay, std::move(action));
    return *id;
  }

  void Update() override {
    RunDueActions([this](float time) { return Clock::IsDue(time, now()); });
  }
};

// Clocks in seconds: an action asked for now runs at once, but a queued entry due exactly now
// waits until the clock has moved past it.
struct SecondsClock {
  using Reading = float;
  static bool RunsAtOnce(float time, float now) { return time <= now; }
  static bool IsDue(float time, float now) { return time < now; }
};

// Scaled game time: constant within a frame, held through a pause (time scale 0).
struct GameTimeClock : SecondsClock {
  float now() const;
};

// Unscaled seconds since start: constant within a frame, running while the game is paused.
struct UnscaledTimeClock : SecondsClock {
  float now() const;
};

// Real time since start-up, read afresh at every query: it advances within a frame too.
struct RealtimeSinceStartupClock : SecondsClock {
  float now() const;
};

// A clock the caller supplies; the provider is called anew at every query. Until a caller sets
// one, the clock stands at 0: times <= 0 run at once, later ones wait.
struct CustomTimeClock : SecondsClock {
  static float stub() { return 0; }
  std::function<float()> timeProvider = stub;
  float now() const { return timeProvider(); }
};

// The engine's frame counter. Unlike the clocks in seconds, an entry runs on the very frame it
// names: Delay(1, ...) runs on the next frame, Delay(0, ...) at once.
struct FrameClock {
  using Reading = int;
  int now() const;
  static bool RunsAtOnce(int frame, int now) { return now >= frame; }
  static bool IsDue(float frame, int now) { return now >= ToFrame(frame); }

  // Truncation toward zero that saturates instead of overflowing (NaN gives frame 0).
  static int ToFrame(float time) {
    if (std::isnan(time)) return 0;
    if (time >= 2147483648.0f) return INT_MAX;
    if (time <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(time);
  }
};

}  // namespace ember
