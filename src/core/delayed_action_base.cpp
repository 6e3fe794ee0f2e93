#include "core/delayed_action_base.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ember {

int DelayedActionBase::Insert(float time, Action action) {
  int id = TakeId();
  std::uint64_t sequence = nextSequence_++;
  heap_.emplace_back(time, std::move(action), id, sequence);
  std::push_heap(heap_.begin(), heap_.end(), TimedAction::RunsAfter);
  pending_.emplace(id, sequence);
  // lastTime moves to every entry that goes in behind all pending ones, even when that is
  // earlier than before (after removals). Written so that a NaN does not stick.
  if (!(time < lastTime_) || !AnyPendingAfter(time)) lastTime_ = time;
  if (!std::isnan(time)) {
    latest_.push_back({time, id, sequence});
    std::push_heap(latest_.begin(), latest_.end());
  }
  if (latest_.size() >= 64 && latest_.size() > 2 * pending_.size()) {
    std::erase_if(latest_, [this](const Latest& l) { return !IsLive(l.id, l.sequence); });
    std::make_heap(latest_.begin(), latest_.end());
  }
  return id;
}

void DelayedActionBase::Remove(int id) {
  if (pending_.erase(id) == 0) return;
  CompactIfMostlyRemoved();
}

void DelayedActionBase::RemoveAll() {
  heap_.clear();
  latest_.clear();
  pending_.clear();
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
    id = uniqueId_;
    uniqueId_ = static_cast<int>(static_cast<std::uint32_t>(uniqueId_) + 1u);
  } while (pending_.contains(id));
  return id;
}

bool DelayedActionBase::AnyPendingAfter(float time) {
  while (!latest_.empty() && !IsLive(latest_.front().id, latest_.front().sequence)) {
    std::pop_heap(latest_.begin(), latest_.end());
    latest_.pop_back();
  }
  return !latest_.empty() && latest_.front().time > time;
}

TimedAction DelayedActionBase::PopFront() {
  std::pop_heap(heap_.begin(), heap_.end(), TimedAction::RunsAfter);
  TimedAction entry = std::move(heap_.back());
  heap_.pop_back();
  return entry;
}

void DelayedActionBase::CompactIfMostlyRemoved() {
  if (heap_.size() < 64 || heap_.size() <= 2 * pending_.size()) return;
  std::erase_if(heap_,
                [this](const TimedAction& entry) { return !IsLive(entry.id, entry.sequence); });
  std::make_heap(heap_.begin(), heap_.end(), TimedAction::RunsAfter);
}

}  // namespace ember
