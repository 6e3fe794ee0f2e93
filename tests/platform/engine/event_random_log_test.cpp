// Events, the shared generator and the log sinks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/math/random.h"

namespace ember {
namespace {

TEST(EventTest, CallsListenersInSubscriptionOrder) {
  Event<int> e;
  std::vector<std::string> calls;
  Subscription a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  Subscription b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
}

// The first call reaches only "first": it drops "second" before its turn, and the listener it adds
// has to wait. By the second call "first" has removed itself, so "added" is the only one left to
// run.
TEST(EventTest, SubscribingAndUnsubscribingDuringACallIsSafe) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription second;
  Subscription added;
  Subscription first = e.Subscribe([&] {
    calls.push_back("first");
    first.Reset();   // itself
    second.Reset();  // a later one: not called any more
    added = e.Subscribe([&] { calls.push_back("added"); });
  });
  second = e.Subscribe([&] { calls.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

// The copy is taken while the source has one listener, yet invoking the copy leaves n at 0:
// subscriptions belong to the event they were made on.
TEST(EventTest, ACallWithNoListenerIsSkippedAndCopiesDoNotListen) {
  Event<int> e;
  e.Invoke(3);
  EXPECT_FALSE(e.HasListeners());
  int n = 0;
  Subscription s = e.Subscribe([&](int) { ++n; });
  Event<int> copy = e;
  copy.Invoke(1);
  EXPECT_EQ(n, 0);
}

// Three listeners that log their name; the middle one is the one each case ends.
class SubscriptionTest : public ::testing::Test {
 protected:
  // The name is captured by value because the parameter is gone by the time the event calls. The
  // captured fixture pointer is why a listener made here must not be called after the test ends.
  Subscription Listen(Event<>& event, std::string name) {
    return event.Subscribe([this, name] { calls.push_back(name); });
  }
  void SubscribeThree() {
    a = Listen(e, "a");
    b = Listen(e, "b");
    c = Listen(e, "c");
  }
  using Calls = std::vector<std::string>;
  Event<> e;
  Calls calls;
  // Declared after the event and the call list, so they are destroyed first and end their
  // listeners while both still exist.
  Subscription a, b, c;
};

TEST_F(SubscriptionTest, EndsWhenDestroyedOrResetAndKeepsTheOthersInOrder) {
  SubscribeThree();
  { Subscription gone = std::move(b); }
  EXPECT_FALSE(b);
  EXPECT_EQ(e.ListenerCount(), 2u);
  e.Invoke();
  EXPECT_EQ(calls, (Calls{"a", "c"}));

  // With "b" already gone, ending "a" leaves "c" alone, so the next call adds a single "c" to the
  // earlier "a", "c".
  a.Reset();
  EXPECT_FALSE(a);
  EXPECT_TRUE(c);
  e.Invoke();
  EXPECT_EQ(calls, (Calls{"a", "c", "c"}));
  a.Reset();  // resetting twice is harmless
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST_F(SubscriptionTest, MovingKeepsTheListenerAndMoveAssignEndsTheOldOne) {
  SubscribeThree();
  Subscription moved = std::move(a);
  EXPECT_TRUE(moved);
  EXPECT_FALSE(a);
  a.Reset();  // a moved-from subscription owns nothing: the listener stays
  EXPECT_EQ(e.ListenerCount(), 3u);

  moved = std::move(c);  // "a" ends, "c" now lives in moved
  EXPECT_EQ(e.ListenerCount(), 2u);
  e.Invoke();
  EXPECT_EQ(calls, (Calls{"b", "c"}));

  moved = Listen(e, "d");  // a new subscription goes last
  e.Invoke();
  EXPECT_EQ(calls, (Calls{"b", "c", "b", "d"}));
}

TEST_F(SubscriptionTest, OutlivingTheEventIsSafe) {
  auto event = std::make_unique<Event<>>();
  Subscription s = Listen(*event, "a");
  EXPECT_TRUE(s);
  // The event dies before its subscription here. The subscription has to turn false by itself, and
  // the reset and the move that follow must not reach into the freed event.
  event.reset();
  EXPECT_FALSE(s);
  s.Reset();
  Subscription moved = std::move(s);
  // Both were the first listener of their event: ending the dead one leaves the live one be.
  Event<> other;
  Subscription kept = Listen(other, "b");
  moved = Subscription();
  EXPECT_EQ(other.ListenerCount(), 1u);
}

TEST_F(SubscriptionTest, ClearingTheEventEndsEverySubscription) {
  SubscribeThree();
  e.Clear();
  EXPECT_FALSE(a);
  EXPECT_EQ(e.ListenerCount(), 0u);
  // Assigning over a subscription whose listener was cleared must leave the event usable: "d"
  // becomes its only listener.
  b = Listen(e, "d");
  e.Invoke();
  EXPECT_EQ(calls, (Calls{"d"}));
}

TEST_F(SubscriptionTest, DestroyedDuringACallTheLaterListenerIsNotCalled) {
  // Held by pointer so that the first listener can destroy the whole Subscription object in
  // mid-call, not just reset it. "last" shows that the call still goes on past the gap.
  auto later = std::make_unique<Subscription>();
  Subscription first = e.Subscribe([&] {
    calls.push_back("first");
    later.reset();
  });
  *later = Listen(e, "later");
  c = Listen(e, "last");
  e.Invoke();
  EXPECT_EQ(calls, (Calls{"first", "last"}));
  EXPECT_EQ(e.ListenerCount(), 2u);
}

TEST_F(SubscriptionTest, AListenerEndingItsOwnSubscriptionFinishesItsCall) {
  std::string tail;
  // The listener ends itself and then writes through a captured reference. That works only if the
  // running callable outlives its place in the event, so the write to tail is the proof.
  a = e.Subscribe([&] {
    a = Subscription();  // destroys the listener's own place, not the running copy
    tail = "still here";
  });
  b = Listen(e, "b");
  e.Invoke();
  EXPECT_EQ(tail, "still here");
  EXPECT_EQ(calls, (Calls{"b"}));
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST_F(SubscriptionTest, AnEventDestroyedByItsListenerCallsNobodyAfterIt) {
  auto event = std::make_unique<Event<>>();
  a = Listen(*event, "a");
  // Destroys the event while its own Invoke is still on the stack. Invoke must notice this when
  // the listener returns and touch neither the event nor the remaining listeners, so "c" is not
  // called.
  b = event->Subscribe([&] {
    calls.push_back("b");
    event.reset();
  });
  c = Listen(*event, "c");
  event->Invoke();
  EXPECT_EQ(calls, (Calls{"a", "b"}));
  EXPECT_FALSE(a);
  EXPECT_FALSE(c);
  c.Reset();
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Engine engine;
  Random::InitState(42);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::NextUInt(), first[i]);

  Random::InitState(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 10000; ++i) {
    // The integer range leaves out its upper bound, so the possible results are -2 to 2. With
    // 10000 draws over five values, both ends are practically certain to appear. The float range
    // is allowed to return either bound.
    int r = Random::Range(-2, 3);
    ASSERT_GE(r, -2);
    ASSERT_LT(r, 3);
    sawMin |= r == -2;
    sawMax |= r == 2;
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

// Sinks get the bare text with the level beside it; the "warning: " and "error: " prefixes belong
// to the stderr echo only.
TEST(DebugTest, SinksSeeExactLinesWithTheirLevel) {
  LogCapture capture;
  Debug::Log("WaitingToPlay > Playing");
  Debug::LogWarning("Could not find sound: Boom");
  Debug::LogError("broken");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"WaitingToPlay > Playing",
                                                       "Could not find sound: Boom", "broken"}));
  EXPECT_EQ(capture.lines(LogLevel::Warning),
            (std::vector<std::string>{"Could not find sound: Boom"}));
}

}  // namespace
}  // namespace ember
