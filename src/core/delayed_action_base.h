#pragma once
// The clock-free core of every scheduler: the pending actions in a binary heap ordered by
// (time, order of scheduling), the ids handed out for them and the pass that runs the ones
// whose time has come. DelayedActionScheduler adds a clock; this class is never used alone.
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/timed_action.h"
#include "platform/objects/behaviour.h"

namespace ember {

class DelayedActionBase : public Behaviour {
 public:
  DelayedActionBase() { heap_.reserve(32); }

  // Drops the pending entry with this id; a spent, removed or unknown id does nothing.
  void Remove(int id);
  void Remove(std::optional<int> id) {
    if (id) Remove(*id);
  }
  // Drops every pending entry; ids and lastTime carry on from where they were.
  void RemoveAll();

  // The time of the newest entry that went in behind everything pending then (removing does
  // not lower it). Scheduling At(lastTime(), ...) runs after everything pending now.
  float lastTime() const { return lastTime_; }
  std::size_t pendingCount() const { return pending_.size(); }

 protected:
  // Queues `action` at `time` and returns its id; the caller has already decided it is not due.
  int Insert(float time, Action action);

  // Runs an action whose time has already come and only then takes its id, so an action that
  // schedules on this scheduler while it runs gets the smaller id.
  int RunNow(Action& action);

  // Runs, earliest first, every entry `isDue` accepts; the clock is read afresh for each entry.
  // The entry leaves the queue before its action runs, so an action that throws ends the pass
  // without running again, and actions may schedule or remove entries while the pass runs.
  template <class IsDue>
  void RunDueActions(IsDue isDue) {
    while (!heap_.empty()) {
      if (!IsLive(heap_.front().id, heap_.front().sequence)) {
        PopFront();  // removed earlier; only now does it reach the front
        continue;
      }
      if (!isDue(heap_.front().time)) return;
      TimedAction entry = PopFront();
      pending_.erase(entry.id);
      entry.action();
    }
  }

  int TakeId();

  int uniqueId_ = INT_MIN;

 private:
  // Where a queued entry is: its id and sequence, heap-ordered latest time first.
  struct Latest {
    float time;
    int id;
    std::uint64_t sequence;
    bool operator<(const Latest& other) const { return time < other.time; }
  };

  bool IsLive(int id, std::uint64_t sequence) const {
    auto it = pending_.find(id);
    return it != pending_.end() && it->second == sequence;
  }
  // Whether a pending entry's time is after `time` (NaN times never count).
  bool AnyPendingAfter(float time);
  TimedAction PopFront();
  // Drops removed entries once they outnumber the live ones, so a scheduler whose follow-ups
  // are mostly replaced (DelayUnique) does not grow without bound.
  void CompactIfMostlyRemoved();

  std::vector<TimedAction> heap_;
  // The same entries by latest time, for lastTime; spent ones leave lazily.
  std::vector<Latest> latest_;
  // Id -> sequence of every live entry: pendingCount, Remove and the pass's skip test.
  std::unordered_map<int, std::uint64_t> pending_;
  std::uint64_t nextSequence_ = 0;
  float lastTime_ = 0;
};

}  // namespace ember
