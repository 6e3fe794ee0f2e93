#pragma once
// The common core of every scheduler: a list of pending actions kept in time order, the ids
// handed out for them and the per-frame pass that runs the ones whose time has come.
// Each concrete scheduler adds its clock; this class is never used on its own.
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/timed_action.h"
#include "platform/behaviour.h"

namespace ember {

class DelayedActionBase : public Behaviour {
 public:
  DelayedActionBase() { sortedActions.reserve(32); }

  // Schedules `action` at `time` on this scheduler's clock and returns its id. This base form
  // only inserts; the concrete schedulers first run actions whose time has already come.
  virtual int At(float time, Action action);

  // Drops the pending entry with this id; a spent, removed or unknown id does nothing.
  void Remove(int id);
  void Remove(std::optional<int> id) {
    if (id) Remove(*id);
  }
  // Drops every pending entry; ids and lastTime carry on from where they were.
  void RemoveAll() { sortedActions.clear(); }

  // The time of the entry most recently appended at the end. Scheduling At(lastTime(), ...)
  // runs after everything pending now.
  float lastTime() const { return lastTime_; }
  std::size_t pendingCount() const { return sortedActions.size(); }

 protected:
  // Runs an action whose time has already come and only then takes its id, so an action that
  // schedules on this scheduler while it runs gets the smaller id.
  int RunNow(Action& action);

  // Runs, front first, every entry `isDue` accepts; the clock is read afresh for each entry.
  // The entry leaves the list before its action runs, so an action that throws ends the pass
  // without running again, and actions may schedule or remove entries while the pass runs.
  template <class IsDue>
  void RunDueActions(IsDue isDue) {
    while (!sortedActions.empty()) {
      if (!isDue(sortedActions.front().time)) return;
      Action action = std::move(sortedActions.front().action);
      sortedActions.erase(sortedActions.begin());
      action();
    }
  }

  int TakeId() {
    int id = uniqueId;
    // Ids wrap around after INT_MAX like a 32-bit counter (no signed overflow).
    uniqueId = static_cast<int>(static_cast<std::uint32_t>(uniqueId) + 1u);
    return id;
  }

  int uniqueId = INT_MIN;
  std::vector<TimedAction> sortedActions;

 private:
  float lastTime_ = 0;
};

}  // namespace ember
