#pragma once
// One pending entry of a scheduler: what to run, when (on that scheduler's clock) and the
// handle the caller got for it.
#include <functional>
#include <utility>

namespace ember {

// A parameterless follow-up: no arguments, no result.
using Action = std::function<void()>;

struct TimedAction {
  Action action;
  float time = 0;  // for the frame scheduler a frame number held as a float
  int id = 0;

  TimedAction() = default;
  TimedAction(float time_, Action action_, int id_)
      : action(std::move(action_)), time(time_), id(id_) {}
};

}  // namespace ember
