#pragma once
// One pending entry of a scheduler: what to run, when (on that scheduler's clock), the handle
// the caller got for it and the order in which it was scheduled.
#include <cstdint>
#include <functional>
#include <utility>

namespace ember {

// A parameterless follow-up: no arguments, no result.
using Action = std::function<void()>;

struct TimedAction {
  Action action;
  float time = 0;  // for the frame scheduler a frame number held as a float
  int id = 0;
  // Counts up with every entry: among equal times the older entry runs first, and a cancelled
  // entry is told apart from a later one that got the same id after the ids wrapped.
  std::uint64_t sequence = 0;

  TimedAction() = default;
  TimedAction(float time, Action action, int id, std::uint64_t sequence)
      : action(std::move(action)), time(time), id(id), sequence(sequence) {}

  // Heap order: true when `a` runs after `b`. A NaN time is never due and sorts after every
  // number, so it cannot hold up the entries behind it.
  static bool RunsAfter(const TimedAction& a, const TimedAction& b) {
    const bool aNan = a.time != a.time, bNan = b.time != b.time;
    if (aNan != bNan) return aNan;
    if (!aNan && a.time != b.time) return a.time > b.time;
    return a.sequence > b.sequence;
  }
};

}  // namespace ember
