#include "core/delayed_action_base.h"

#include <utility>

namespace ember {

int DelayedActionBase::At(float time, Action action) {
  if (time < lastTime_) {
    // Earlier than the newest entry: stand behind every entry of the same time (first in,
    // first out) and before the first later one.
    for (auto it = sortedActions.begin(); it != sortedActions.end(); ++it) {
      if (it->time > time) {
        int id = TakeId();
        sortedActions.insert(it, TimedAction(time, std::move(action), id));
        return id;
      }
    }
  }
  // The common case: not earlier than anything pending, so no walk.
  int id = TakeId();
  sortedActions.emplace_back(time, std::move(action), id);
  lastTime_ = time;
  return id;
}

void DelayedActionBase::Remove(int id) {
  for (auto it = sortedActions.begin(); it != sortedActions.end(); ++it) {
    if (it->id == id) {
      sortedActions.erase(it);
      return;
    }
  }
}

int DelayedActionBase::RunNow(Action& action) {
  action();
  return TakeId();
}

}  // namespace ember
