#pragma once
// A timed interpolation from `from` to `to`, evaluated against whatever clock the caller reads
// (sound fades pass real time since start-up).
#include <utility>

namespace ember {

template <class T>
struct LerpHelper {
  T from{};
  T to{};
  float duration = 0;
  float start = 0;  // may lie in the future: a delayed start

  LerpHelper() = default;
  // Callers add any start delay to `now` before passing it.
  LerpHelper(T from, T to, float duration, float now)
      : from(std::move(from)), to(std::move(to)), duration(duration), start(now) {}

  bool IsStarted(float now) const { return now >= start; }
  // Strictly past the end, so the last value an owner applies is the end value.
  bool IsComplete(float now) const { return start + duration < now; }

  // Raw progress: neither clamped nor guarded against a zero duration.
  float normalizedTime(float now) const { return (now - start) / duration; }

  // Progress clamped to [0, 1]; a zero duration gives a tiny positive value, never 1.
  float GetNormalizedTime(float now) const {
    if (duration == 0) return 0.00001f;
    float t = (now - start) / duration;
    if (t < 0) return 0;
    if (t > 1) return 1;
    return t;
  }

  // `interp(from, to, t)` at the present progress.
  template <class Interp>
  T GetValue(Interp&& interp, float now) const {
    return interp(from, to, GetNormalizedTime(now));
  }
  // The same with the progress reshaped by an easing curve first.
  template <class Interp, class TimeLerp>
  T GetValue(Interp&& interp, float now, TimeLerp&& timeLerp) const {
    return interp(from, to, timeLerp(GetNormalizedTime(now)));
  }
};

}  // namespace ember
