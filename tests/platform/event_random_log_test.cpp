// Events, the shared generator and the log sinks.
#include <gtest/gtest.h>

#include "platform/debug.h"
#include "platform/event.h"
#include "platform/random.h"

namespace ember {
namespace {

TEST(EventTest, CallsListenersInSubscriptionOrder) {
  Event<int> e;
  std::vector<std::string> calls;
  // The returned handle is dropped on purpose: here a listener stays until it is unsubscribed, not
  // until a handle goes out of scope.
  e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
}

TEST(EventTest, SubscribingAndUnsubscribingDuringACallIsSafe) {
  Event<> e;
  std::vector<std::string> calls;
  // Declared before the first listener so that it can be captured by reference; the real handle is
  // filled in below, before the event is invoked.
  Event<>::Handle second = 0;
  Event<>::Handle first = e.Subscribe([&] {
    calls.push_back("first");
    e.Unsubscribe(first);   // itself
    e.Unsubscribe(second);  // a later one: not called any more
    e.Subscribe([&] { calls.push_back("added"); });
  });
  second = e.Subscribe([&] { calls.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  // Both original listeners are gone by now, so only the one added during the first call runs.
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, ACallWithNoListenerIsSkippedAndCopiesDoNotListen) {
  Event<int> e;
  e.Invoke(3);
  EXPECT_FALSE(e.HasListeners());
  int n = 0;
  e.Subscribe([&](int) { ++n; });
  // Copied while one listener is subscribed; n staying at 0 shows that the copy took none along.
  Event<int> copy = e;
  copy.Invoke(1);
  EXPECT_EQ(n, 0);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random::InitState(42);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::NextUInt(), first[i]);

  Random::InitState(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 10000; ++i) {
    // The upper bound is left out, so draws run from -2 to 2, and both ends must turn up within
    // the 10000 rounds.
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

TEST(DebugTest, SinksSeeExactLinesWithTheirLevel) {
  LogCapture capture;
  Debug::Log("WaitingToPlay > Playing");
  Debug::LogWarning("Could not find sound: Boom");
  Debug::LogError("broken");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"WaitingToPlay > Playing",
                                                       "Could not find sound: Boom", "broken"}));
  // Asking for one level filters the captured lines, leaving out the plain and the error line.
  EXPECT_EQ(capture.lines(LogLevel::Warning),
            (std::vector<std::string>{"Could not find sound: Boom"}));
}

}  // namespace
}  // namespace ember
