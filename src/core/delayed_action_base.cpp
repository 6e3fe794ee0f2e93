#include "core/delayed_action_base.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ember {

int DelayedActionBase::Insert(float time, Action action) {
  int id = TakeId();
  std::uint64_t sequence = nextSequence++;
  heap.emplace_back(time, std::move(action), id, sequence);
  std::push_heap(heap.begin(), heap.end(), TimedAction::RunsAfter);
  pending.emplace(id, sequence);
  // lastTime moves to every entry that goes in behind all pending ones, even when that is
  // earlier than before (after removals). Written so that a NaN does not stick.
  if (!(time < lastTime_) || !AnyPendingAfter(time)) lastTime_ = time;
  if (!std::isnan(time)) {
    latest.push_back({time, id, sequence});
    std::push_heap(latest.begin(), latest.end());
  }
  if (latest.size() >= 64 && latest.size() > 2 * pending.size()) {
    std::erase_if(latest, [this](const Latest& l) { return !IsLive(l.id, l.sequence); });
    std::make_heap(latest.begin(), latest.end());
  }
  return id;
}

void DelayedActionBase::Remove(int id) {
  if (pending.erase(id) == 0) return;
  CompactIfMostlyRemoved();
}

void DelayedActionBase::RemoveAll() {
  heap.clear();
  latest.clear();
  pending.clear();
}

int DelayedActionBase::RunNow(Action& action) {
  action();
  return TakeId();
}

int DelayedActionBase::TakeId() {
  // Ids wrap around after INT_MAX like a 32-bit counter (no signed overflow). An id still
  // pending after a full turn is passed over, so no two pending entries share one.
  int id;
  do {
    id = uniqueId;
    uniqueId = static_cast<int>(static_cast<std::uint32_t>(uniqueId) + 1u);
  } while (pending.contains(id));
  return id;
}

bool DelayedActionBase::AnyPendingAfter(float time) {
  while (!latest.empty() && !IsLive(latest.front().id, latest.front().sequence)) {
    std::pop_heap(latest.begin(), latest.end());
    latest.pop_back();
  }
  return !latest.empty() && latest.front().time > time;
}

TimedAction DelayedActionBase::PopFront() {
  std::pop_heap(heap.begin(), heap.end(), TimedAction::RunsAfter);
  TimedAction entry = std::move(heap.back());
  heap.pop_back();
  return entry;
}

void DelayedActionBase::CompactIfMostlyRemoved() {
  if (heap.size() < 64 || heap.size() <= 2 * pending.size()) return;
  std::erase_if(heap,
                [this](const TimedAction& entry) { return !IsLive(entry.id, entry.sequence); });
  std::make_heap(heap.begin(), heap.end(), TimedAction::RunsAfter);
}

}  // namespace ember
