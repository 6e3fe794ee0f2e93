// The scheduler's list: time order, first in first out among equal times, ids, removal,
// actions that schedule or remove while they run, and actions that throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/delayed_action.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"

namespace ember {
namespace {

// Lets a test start the id counter anywhere, to see the wrap-around without 4 billion calls.
class IdProbe final : public DelayedActionTime {
  EMBER_COMPONENT(IdProbe)
  void SetNextId(int id) { uniqueId_ = id; }
};

class DelayedActionTest : public ::testing::Test {
 protected:
  Action Note(std::string label) {
    return [this, label] { ran.push_back(label); };
  }

  Engine engine;
  DelayedActionTime* scheduler = DelayedAction::time();
  std::vector<std::string> ran;
};

TEST_F(DelayedActionTest, RunsInTimeOrderWhateverTheOrderOfCalls) {
  for (float t : {10.0f, 1.0f, 3.0f, 2.0f, 1.5f, 0.1f})
    scheduler->At(t, Note(std::to_string(t).substr(0, 4)));
  engine.RunFor(11);
  EXPECT_EQ(ran, (std::vector<std::string>{"0.10", "1.00", "1.50", "2.00", "3.00", "10.0"}));
}

TEST_F(DelayedActionTest, EqualTimesRunInOrderOfCallsWhenAppendedAndWhenInserted) {
  scheduler->At(1, Note("appended first"));
  scheduler->At(1, Note("appended second"));  // time == lastTime: appended
  scheduler->At(5, Note("latest"));
  scheduler->At(2, Note("inserted first"));  // time < lastTime: walks the list
  scheduler->At(2, Note("inserted second"));
  engine.RunFor(6);
  EXPECT_EQ(ran, (std::vector<std::string>{"appended first", "appended second", "inserted first",
                                           "inserted second", "latest"}));
}

TEST_F(DelayedActionTest, ActionAtLastTimeRunsAfterAThousandRandomOnes) {
  Random::InitState(7);
  const float now = scheduler->now();
  int before = 0;
  bool lastRanAfterAll = false;
  for (int i = 0; i < 1000; ++i) scheduler->At(now + Random::Range(0.01f, 5.0f), [&] { ++before; });
  scheduler->At(scheduler->lastTime(), [&] { lastRanAfterAll = before == 1000; });
  engine.RunFor(6);
  EXPECT_EQ(before, 1000);
  EXPECT_TRUE(lastRanAfterAll);
}

TEST_F(DelayedActionTest, LastTimeFollowsAppendsOnly) {
  scheduler->At(4, Note("a"));
  EXPECT_EQ(scheduler->lastTime(), 4);
  scheduler->At(2, Note("b"));  // inserted
  EXPECT_EQ(scheduler->lastTime(), 4);
  scheduler->RemoveAll();
  EXPECT_EQ(scheduler->lastTime(), 4);  // not lowered by removing
  // The walk finds nothing later in the empty list, so the entry is appended after all.
  scheduler->At(1, Note("c"));
  EXPECT_EQ(scheduler->lastTime(), 1);
  EXPECT_EQ(scheduler->pendingCount(), 1u);
}

TEST_F(DelayedActionTest, IdsAreConsecutiveFromTheSmallestIntCountingImmediateRuns) {
  EXPECT_EQ(scheduler->At(1, Note("queued")), INT_MIN);
  EXPECT_EQ(scheduler->At(0, Note("at once")), INT_MIN + 1);
  EXPECT_EQ(scheduler->Delay(0.5f, Note("queued")), INT_MIN + 2);
  // Another scheduler counts on its own.
  EXPECT_EQ(DelayedAction::unscaledTime()->At(1, Note("other")), INT_MIN);
  EXPECT_EQ(scheduler->At(0.25f, Note("inserted")), INT_MIN + 3);
}

TEST_F(DelayedActionTest, IdsWrapAroundAfterTheLargestInt) {
  auto* probe = CreateGhost("probe")->AddComponent<IdProbe>();
  probe->SetNextId(INT_MAX);
  EXPECT_EQ(probe->At(1, Note("a")), INT_MAX);
  EXPECT_EQ(probe->At(2, Note("b")), INT_MIN);
}

TEST_F(DelayedActionTest, AnImmediateActionThatSchedulesGetsTheSmallerId) {
  int innerId = 0;
  int outerId = scheduler->At(0, [&] { innerId = scheduler->At(0, Note("inner")); });
  EXPECT_EQ(innerId, INT_MIN);
  EXPECT_EQ(outerId, INT_MIN + 1);
  EXPECT_EQ(ran, std::vector<std::string>{"inner"});
}

TEST_F(DelayedActionTest, ActionDueNowRunsBeforeAtReturnsAndItsIdIsSpent) {
  scheduler->At(5, Note("later"));
  int id = scheduler->At(scheduler->now(), Note("now"));
  EXPECT_EQ(ran, std::vector<std::string>{"now"});
  scheduler->Remove(id);
  EXPECT_EQ(scheduler->pendingCount(), 1u);
}

TEST_F(DelayedActionTest, RemovedActionNeverRuns) {
  int id = scheduler->At(0.0000001f, Note("removed"));
  scheduler->At(0.0000001f, Note("kept"));
  EXPECT_TRUE(ran.empty());
  scheduler->Remove(id);
  engine.RunFrames(2);
  EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

TEST_F(DelayedActionTest, RemoveOfUnknownOrAbsentIdDoesNothing) {
  scheduler->At(1, Note("a"));
  scheduler->Remove(12345);
  scheduler->Remove(std::optional<int>{});
  EXPECT_EQ(scheduler->pendingCount(), 1u);
  std::optional<int> id = scheduler->At(2, Note("b"));
  scheduler->Remove(id);
  EXPECT_EQ(scheduler->pendingCount(), 1u);
}

TEST_F(DelayedActionTest, RemoveAllKeepsCountingIds) {
  scheduler->At(1, Note("a"));
  scheduler->At(2, Note("b"));
  scheduler->RemoveAll();
  EXPECT_EQ(scheduler->pendingCount(), 0u);
  EXPECT_EQ(scheduler->At(0.5f, Note("c")), INT_MIN + 2);
  engine.RunFor(3);
  EXPECT_EQ(ran, std::vector<std::string>{"c"});
}

TEST_F(DelayedActionTest, DelayUniqueReplacesThePendingFollowUp) {
  std::optional<int> fireStop;
  scheduler->DelayUnique(fireStop, 1, Note("first"));
  int second = scheduler->DelayUnique(fireStop, 1, Note("second"));
  EXPECT_EQ(fireStop, second);
  EXPECT_EQ(scheduler->pendingCount(), 1u);
  engine.RunFor(1.5);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});

  // After it ran the spent id removes nothing; the next one is simply scheduled.
  scheduler->At(scheduler->now() + 5, Note("unrelated"));
  scheduler->DelayUnique(fireStop, 1, Note("third"));
  EXPECT_EQ(scheduler->pendingCount(), 2u);
  engine.RunFor(1.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "third"}));
}

TEST_F(DelayedActionTest, EntryAtNaNNeverRunsAndHoldsUpNothing) {
  scheduler->At(std::nanf(""), Note("nan"));
  scheduler->At(1, Note("one"));
  scheduler->At(0.5f, Note("half"));
  engine.RunFor(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"half", "one"}));
  EXPECT_EQ(scheduler->pendingCount(), 1u);
}

// The list the queue replaced, kept as a reference: sorted by time, an entry earlier than the
// newest walks to stand behind all of its time, lastTime follows the entries appended last.
struct SortedListModel {
  struct Entry {
    float time;
    int id;
  };
  std::vector<Entry> list;
  float lastTime = 0;

  void Insert(float time, int id) {
    if (time < lastTime) {
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->time > time) {
          list.insert(it, {time, id});
          return;
        }
    }
    list.push_back({time, id});
    lastTime = time;
  }
  void Remove(int id) {
    std::erase_if(list, [id](const Entry& e) { return e.id == id; });
  }
};

// Thousands of random calls, many on equal times and many removals (enough for the queue to
// drop removed entries in bulk), run the same actions in the same order as the sorted list.
TEST_F(DelayedActionTest, RandomCallsMatchASortedList) {
  float clock = 0;
  DelayedActionCustomTime* custom = DelayedAction::CreateUsingCustomTime([&] { return clock; });
  SortedListModel model;  // keyed by call number
  std::vector<int> calls, expectedCalls;
  std::vector<std::pair<int, int>> queued;  // scheduler id and call number
  Random::InitState(21);
  for (int call = 0; call < 20000; ++call) {
    const float roll = Random::value();
    if (roll < 0.45f) {
      // Times on a coarse grid so that many are equal; some are already due.
      const float time = clock + static_cast<float>(Random::Range(-2, 200)) * 0.25f;
      const int id = custom->At(time, [&calls, call] { calls.push_back(call); });
      if (time <= clock) {
        expectedCalls.push_back(call);
      } else {
        model.Insert(time, call);
        queued.emplace_back(id, call);
      }
    } else if (roll < 0.8f && !queued.empty()) {
      // One of the recent ones, pending or already spent.
      const int recent = std::min(static_cast<int>(queued.size()), 30);
      const auto [id, queuedCall] =
          queued[queued.size() - 1 - static_cast<std::size_t>(Random::Range(0, recent))];
      custom->Remove(id);
      model.Remove(queuedCall);
    } else {
      clock += Random::Range(0.0f, 1.0f);
      custom->Update();
      while (!model.list.empty() && model.list.front().time < clock) {
        expectedCalls.push_back(model.list.front().id);
        model.list.erase(model.list.begin());
      }
    }
    ASSERT_EQ(custom->pendingCount(), model.list.size()) << "call " << call;
    ASSERT_EQ(custom->lastTime(), model.lastTime) << "call " << call;
  }
  EXPECT_EQ(calls, expectedCalls);
}

// ---- actions that use the scheduler while it runs them ----

TEST_F(DelayedActionTest, ActionCanRemoveAnEntryDueInTheSamePass) {
  int victim = 0;
  scheduler->At(0.1f, [&] {
    ran.push_back("remover");
    scheduler->Remove(victim);
  });
  victim = scheduler->At(0.2f, Note("victim"));
  scheduler->At(0.3f, Note("survivor"));
  engine.RunFrames(1, 0.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"remover", "survivor"}));
}

TEST_F(DelayedActionTest, RemoveAllFromAnActionEndsThePass) {
  scheduler->At(0.1f, [&] {
    ran.push_back("clear");
    scheduler->RemoveAll();
  });
  scheduler->At(0.2f, Note("never"));
  engine.RunFrames(3, 0.5);
  EXPECT_EQ(ran, std::vector<std::string>{"clear"});
}

TEST_F(DelayedActionTest, RemovingTheRunningActionsOwnIdDoesNothing) {
  int self = 0;
  self = scheduler->At(0.1f, [&] { scheduler->Remove(self); });
  scheduler->At(0.2f, Note("next"));
  engine.RunFrames(1, 0.5);
  EXPECT_EQ(ran, std::vector<std::string>{"next"});
}

TEST_F(DelayedActionTest, ActionScheduledFromThePassRunsAtOnceIfDueOtherwiseOnALaterPass) {
  scheduler->At(0.1f, [&] {
    ran.push_back("outer");
    scheduler->At(scheduler->now(), Note("nested at once"));
    scheduler->Delay(0.01f, Note("next pass"));
  });
  scheduler->At(0.2f, Note("sibling"));
  engine.RunFrames(1, 0.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "nested at once", "sibling"}));
  engine.RunFrames(1, 0.5);
  EXPECT_EQ(ran.back(), "next pass");
}

// ---- actions that throw ----

TEST_F(DelayedActionTest, ThrowingActionEndsThePassAfterLeavingTheList) {
  scheduler->At(0.1f, [] { throw std::runtime_error("boom"); });
  scheduler->At(0.2f, Note("after"));
  // Let the clock pass both without the pass, then run the pass by hand.
  scheduler->SetEnabled(false);
  engine.RunFrames(1, 0.5);
  ASSERT_TRUE(ran.empty());
  EXPECT_THROW(scheduler->Update(), std::runtime_error);
  EXPECT_EQ(scheduler->pendingCount(), 1u);
  EXPECT_TRUE(ran.empty());
  scheduler->Update();  // the failed entry does not come back
  EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(DelayedActionTest, ThrowingImmediateActionLeavesAtAndTakesNoId) {
  EXPECT_THROW(scheduler->At(0, [] { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_EQ(scheduler->At(1, Note("next")), INT_MIN);
}

}  // namespace
}  // namespace ember
