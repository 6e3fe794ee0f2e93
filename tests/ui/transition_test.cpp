// Transitions between an element's named states: which duration wins, the delay, the easing
// curves, the order of completion, the one-shot callback's life, instant jumps, real time
// through a pause, UI rectangles, canvas groups and the diagnostic lines.
#include "ui/transition.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/controls/canvas_group.h"
#include "platform/controls/rect_transform.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/time/time.h"

namespace ember {
namespace {

// Drives one element's Transition on a simulated clock. The fixture gives the element its states,
// a test starts a blend or an instant jump, and Step then moves the clock and runs a frame in
// which the blend advances. Results are read from the transform, the rectangle or canvas group,
// the completion listeners and callbacks, and the captured log.
PositionAndScale MakeState(const char* name, float x, float scale = 1, float alpha = 1) {
  PositionAndScale s;
  s.Name = name;
  s.Position = {x, 0, 0};
  s.Scale = scale;
  s.Alpha = alpha;
  return s;
}

// One element at x = 0 with the standard states, on the simulated clock starting at 0.
class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    go = GameObject::Create("Panel");
    t = go->AddComponent<Transition>();
    // The order matters to the rectangle test, which reaches "Leave" as states[2]. "Enter" alone
    // differs in scale and alpha, so blends from it show those two moving as well.
    t->states = {MakeState("Enter", -100, 0.5f, 0), MakeState("Show", 0), MakeState("Leave", 100)};
  }
  // The time scale is set through a static call rather than on the fixture's engine, so the test
  // that pauses the game must not hand its zero on to the next one.
  void TearDown() override { Time::SetTimeScale(1); }

  // Moves the clock on by `seconds` and runs one frame.
  void Step(double seconds) {
    // The clock moves first so that the frame sees the new time. A step is a single frame however
    // long it is, so a large one can jump right past the end of a blend.
    engine.simulatedClock()->Advance(seconds);
    engine.Frame();
  }
  float x() const { return go->transform().localPosition().x; }

  Engine engine;
  GameObject* go = nullptr;
  Transition* t = nullptr;
};

TEST_F(TransitionTest, EachEasingBlendsAtAQuarterAndAtHalfTime) {
  struct Case {
    Transition::Easing easing;
    float atQuarter, atHalf;
  };
  const Case cases[] = {{Transition::Easing::Linear, 0.25f, 0.5f},
                        {Transition::Easing::InOutQuad, 0.125f, 0.5f},
                        {Transition::Easing::OutQuad, 0.4375f, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.easing));
    // A blend starts from the present look, and the previous case left the element at 100.
    go->transform().SetLocalPosition({0, 0, 0});
    t->easing = c.easing;
    t->TransitionToState("Leave", 1, nullptr);
    Step(0.25);
    EXPECT_NEAR(x(), 100 * c.atQuarter, 1e-3);
    Step(0.25);
    EXPECT_NEAR(x(), 100 * c.atHalf, 1e-3);
    // The total is now 1.1 s of a 1 s blend; the overshoot must still land on 100.
    Step(0.6);
    EXPECT_FLOAT_EQ(x(), 100);
    EXPECT_FALSE(t->isLerping());
  }
}

TEST_F(TransitionTest, AStatesOwnDurationWinsOverTheCallersWhenPositive) {
  struct Case {
    float stateDuration, callerDuration, takes;
  };
  // The state's 0.5 s beats the caller's 2 s, while 0 and -1 both fall back to the caller's value.
  const Case cases[] = {{0.5f, 2, 0.5f}, {0, 2, 2}, {-1, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stateDuration);
    t->GetState("Leave")->Duration = c.stateDuration;
    t->TransitionToState("Leave", c.callerDuration, nullptr);
    EXPECT_FLOAT_EQ(t->lerp().duration, c.takes);
    // Stops just short of the end and then just past it: 1.99 s and 2.01 s for a 2 s blend.
    Step(c.takes - 0.01);
    EXPECT_TRUE(t->isLerping());
    Step(0.02);
    EXPECT_FALSE(t->isLerping());
    EXPECT_FLOAT_EQ(x(), 100);
    // Puts x back to 0; otherwise the next case would start at its target and the check on x would
    // prove nothing.
    t->TransitionInstant("Show");
  }
}

TEST_F(TransitionTest, ADelayHoldsTheStartingLookThenMoves) {
  t->GetState("Leave")->Delay = 0.2f;
  go->transform().SetLocalPosition({10, 0, 0});
  t->TransitionToState("Leave", 1, nullptr);
  Step(0.1);
  EXPECT_FLOAT_EQ(x(), 10);
  Step(0.6);  // half-way through the movement
  // Of the 0.7 s gone, 0.2 s was delay, which leaves half of the 1 s movement: 10 + 90 * 0.5 = 55.
  EXPECT_NEAR(x(), 55, 1e-3);
  Step(0.49);
  // Delay and duration add up to 1.2 s; the clock stands at 1.19 s here and at 1.21 s after the
  // next step.
  EXPECT_TRUE(t->isLerping());
  Step(0.02);
  EXPECT_FALSE(t->isLerping());
  EXPECT_FLOAT_EQ(x(), 100);
}

TEST_F(TransitionTest, CompletionShowsTheTargetThenTellsListenersThenRunsTheCallback) {
  std::vector<std::string> order;
  // The listener records x at the moment it is told, which proves that the target look is already
  // applied by then.
  Subscription done = t->OnTransitionDone.Subscribe(
      [&] { order.push_back("done at x " + std::to_string(static_cast<int>(x()))); });
  t->TransitionToState("Leave", 0.3f, [&] { order.push_back("callback"); });
  Step(0.2);
  EXPECT_TRUE(order.empty());
  Step(0.2);
  EXPECT_EQ(order, (std::vector<std::string>{"done at x 100", "callback"}));
  EXPECT_FALSE(t->hasDoneCallback());
  Step(0.2);  // nothing runs twice
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(TransitionTest, ACallbackStaysThroughStartsWithoutOneAndIsReplacedByANewOne) {
  std::vector<std::string> ran;
  t->TransitionToState("Leave", 1, [&] { ran.push_back("first"); });
  Step(0.5);
  t->TransitionToState("Show", 0.2f, nullptr);  // kept
  Step(0.3);
  // "Leave" was cut off half-way and did not complete, so its callback runs when "Show" does.
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));

  t->TransitionToState("Leave", 1, [&] { ran.push_back("second"); });
  Step(0.5);
  t->TransitionToState("Show", 0.2f, [&] { ran.push_back("third"); });  // replaces
  Step(0.3);
  // The replaced callback is dropped without being run.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
}

TEST_F(TransitionTest, ACallbackGivenFromInsideTheCallbackNeverRuns) {
  int inner = 0;
  t->TransitionToState("Leave", 0.1f,
                       [&] { t->TransitionToState("Show", 0.1f, [&] { ++inner; }); });
  Step(0.2);
  // The second transition began in the frame that ended the first, so its own 0.1 s has yet to
  // pass.
  EXPECT_TRUE(t->isLerping());  // the new transition runs ...
  Step(0.2);
  EXPECT_FALSE(t->isLerping());
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(inner, 0);  // ... but its callback went with the one that started it
}

TEST_F(TransitionTest, AListenerThatStartsTheNextTransitionKeepsItsCallbackForThatOne) {
  std::vector<std::string> ran;
  bool chained = false;
  Subscription done = t->OnTransitionDone.Subscribe([&] {
    // Without this guard the end of "Show" would start "Show" again, with another callback, on
    // every completion.
    if (chained) return;
    chained = true;
    t->TransitionToState("Show", 0.1f,
                         [&] { ran.push_back("second at x " + std::to_string(x())); });
  });
  t->TransitionToState("Leave", 0.1f, [&] { ran.push_back("first"); });
  Step(0.2);
  // Listeners are told before the callback runs, yet the callback given by this listener neither
  // displaces "first" nor runs along with it.
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  Step(0.2);
  ASSERT_EQ(ran.size(), 2u);
  // Compared as text with all its decimals, so x must print as zero by the time the callback runs.
  EXPECT_EQ(ran[1], "second at x " + std::to_string(0.0f));
}

TEST_F(TransitionTest, AnInstantJumpStopsTheBlendWithoutCompletingIt) {
  int done = 0, callbacks = 0;
  Subscription sub = t->OnTransitionDone.Subscribe([&] { ++done; });
  t->TransitionToState("Leave", 1, [&] { ++callbacks; });
  Step(0.5);
  t->TransitionInstant(Transition::State::Enter);
  EXPECT_FALSE(t->isLerping());
  EXPECT_FLOAT_EQ(x(), -100);
  EXPECT_FLOAT_EQ(go->transform().localScale().y, 0.5f);
  Step(1);
  // The 1 s blend would have ended by now; a jump raises no completion, either at once or later.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FLOAT_EQ(x(), -100);
  // The callback waits for the next animated transition to complete.
  t->TransitionToState("Show", 0.2f, nullptr);
  Step(0.3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TransitionTest, KeepsMovingWhileTheGameIsPaused) {
  Time::SetTimeScale(0);
  t->TransitionToState("Leave", 1, nullptr);
  Step(0.5);
  // With the time scale at 0, scaled time stands still, so reaching 50 after 0.5 s shows that the
  // blend follows unscaled time.
  EXPECT_FLOAT_EQ(x(), 50);
  Step(0.6);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_FALSE(t->isLerping());
}

TEST_F(TransitionTest, AZeroDurationCompletesOnTheFirstFrameAtTheTarget) {
  int done = 0, callbacks = 0;
  Subscription sub = t->OnTransitionDone.Subscribe([&] { ++done; });
  t->TransitionToState("Leave", 0, [&] { ++callbacks; });
  // The step can be this short because a blend of length 0 is already over at the first frame.
  Step(0.02);
  EXPECT_FALSE(t->isLerping());
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TransitionTest, AnInactiveElementWaitsAndCatchesUpWithTheClockWhenActivatedAgain) {
  t->TransitionToState("Leave", 1, nullptr);
  Step(0.25);
  go->SetActive(false);
  Step(0.5);
  EXPECT_FLOAT_EQ(x(), 25);
  go->SetActive(true);
  Step(0.01);
  // The clock ran on while the element was off: 0.25 + 0.5 + 0.01 = 0.76 of the way.
  EXPECT_NEAR(x(), 76, 1e-3);
  go->SetActive(false);
  Step(1);
  go->SetActive(true);
  Step(0.01);
  // 1.77 s have passed since the start, so the first frame after activation goes straight to the
  // end.
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_FALSE(t->isLerping());
}

TEST_F(TransitionTest, AnUnknownStateOnlyActivatesTheElement) {
  go->transform().SetLocalPosition({7, 0, 0});
  go->SetActive(false);
  t->debug = true;
  LogCapture log;
  int callbacks = 0;
  // The call reports failure by returning false, but the element is switched on all the same, as
  // checked below.
  EXPECT_FALSE(t->TransitionToState("Nowhere", 1, [&] { ++callbacks; }));
  t->TransitionInstant("Nowhere");
  EXPECT_TRUE(log.lines().empty());  // a missing state writes no line
  t->debug = false;
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(t->isLerping());
  Step(2);
  EXPECT_FLOAT_EQ(x(), 7);
  EXPECT_EQ(callbacks, 0);

  // An unknown instant state stops a running blend and changes nothing else.
  t->TransitionToState("Leave", 1, nullptr);
  Step(0.5);
  t->TransitionInstant("Nowhere");
  EXPECT_FALSE(t->isLerping());
  Step(1);
  // The blend from 7 to 100 stays where it was stopped, at 53.5.
  EXPECT_FLOAT_EQ(x(), 7 + (100 - 7) * 0.5f);
}

TEST_F(TransitionTest, FromToStartsAtTheFromStateOrFromThePresentLookWithoutOne) {
  go->transform().SetLocalPosition({40, 0, 0});
  t->TransitionFromTo(Transition::State::Enter, Transition::State::Show, 1);
  // The from state is applied within the call, before a frame has run.
  EXPECT_FLOAT_EQ(x(), -100);
  Step(0.5);
  EXPECT_FLOAT_EQ(x(), -50);

  t->TransitionInstant("Show");
  go->transform().SetLocalPosition({40, 0, 0});
  t->TransitionFromTo(Transition::State::None, Transition::State::Leave, 1);
  EXPECT_FLOAT_EQ(x(), 40);
  Step(0.5);
  // With None the blend starts at the present 40: 40 + 60 * 0.5 = 70.
  EXPECT_FLOAT_EQ(x(), 70);
}

TEST_F(TransitionTest, AUiRectangleMovesByItsAnchoredPositionAndKeepsItsZ) {
  auto* rect = go->AddComponent<RectTransform>();
  rect->anchoredPosition = {0, 5};
  go->transform().SetLocalPosition({3, 4, 9});
  // The z of 50 is there to be ignored: a rectangle takes only x and y from its state.
  t->states[2].Position = {100, 20, 50};
  t->TransitionToState("Leave", 1, nullptr);
  Step(0.5);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 50);
  // Half-way from 5 to 20.
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 12.5f);
  EXPECT_FLOAT_EQ(go->transform().localPosition().z, 9);

  // A plain scene object takes all three coordinates.
  GameObject* plain = GameObject::Create("Prop");
  auto* pt = plain->AddComponent<Transition>();
  pt->states = {MakeState("Leave", 100)};
  pt->states[0].Position.z = 50;
  pt->TransitionInstant("Leave");
  EXPECT_EQ(plain->transform().localPosition(), (Vector3{100, 0, 50}));
}

TEST_F(TransitionTest, OnlyAnAlphaTransitionGainsACanvasGroup) {
  t->TransitionToState("Enter", 0.1f, nullptr);
  Step(0.2);
  // "Enter" has alpha 0, but without UseAlpha that value is not applied and no group is added.
  EXPECT_EQ(go->GetComponent<CanvasGroup>(), nullptr);

  t->UseAlpha = true;
  t->TransitionFromTo(Transition::State::Enter, Transition::State::Show, 1);
  auto* group = go->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Step(0.25);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  // The scale blends alongside the alpha: 0.5 + 0.5 * 0.25 = 0.625.
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.625f);
}

TEST_F(TransitionTest, ABlendedAlphaThatIsNotANumberTakesTheTargetsAlpha) {
  t->UseAlpha = true;
  t->debug = true;
  auto* group = go->AddComponent<CanvasGroup>();
  // NaN passes through arithmetic, so a blend that starts from it gives NaN at each step unless it
  // is caught.
  group->alpha = std::numeric_limits<float>::quiet_NaN();
  t->GetState("Show")->Alpha = 0.8f;
  t->TransitionToState("Show", 1, nullptr);
  // Capturing begins after the start, which leaves out the lines the start itself writes in debug
  // mode.
  LogCapture log;
  Step(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 0.8f);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"NAN alpha. Using to: 0.8 Panel", "New alpha 0.8 Panel"}));
}

TEST_F(TransitionTest, EditingTheTargetStateMidWayChangesTheRunningBlend) {
  t->TransitionToState("Leave", 1, nullptr);
  Step(0.5);
  EXPECT_FLOAT_EQ(x(), 50);
  t->GetState("Leave")->Position.x = 300;
  t->AddState("Hover");  // the list grows under the running blend
  Step(0.25);
  // The target is read afresh in each frame: three quarters of the way from 0 to the new 300 is
  // 225.
  EXPECT_NEAR(x(), 225, 1e-3);
}

TEST_F(TransitionTest, AddStateKeepsThePresentLook) {
  go->transform().SetLocalPosition({12, 3, 0});
  go->transform().SetLocalScale({2, 2, 2});
  go->AddComponent<CanvasGroup>()->alpha = 0.5f;
  t->AddState("Hover");
  ASSERT_EQ(t->states.size(), 4u);
  const PositionAndScale& hover = t->states.back();
  EXPECT_EQ(hover.Name, "Hover");
  EXPECT_EQ(hover.Position, (Vector3{12, 3, 0}));
  EXPECT_EQ(hover.Scale, 2);
  EXPECT_EQ(hover.Alpha, 0.5f);
  // GetState gives the address of the entry in the list itself, so an edit through it changes the
  // state.
  EXPECT_EQ(t->GetState("Hover"), &t->states.back());
  EXPECT_EQ(t->GetState("hover"), nullptr);  // names match exactly
}

TEST_F(TransitionTest, DebugLinesNameTheElementTheStatesAndTheLook) {
  t->debug = true;
  t->UseAlpha = true;
  go->AddComponent<CanvasGroup>()->alpha = 0.5f;
  go->transform().SetLocalPosition({12.5f, 0, 0});
  t->GetState("Show")->Delay = 0.25f;
  LogCapture log;
  t->TransitionFromTo(Transition::State::Enter, Transition::State::Show, 1);
  // Each "x A is B" pair gives the state's value and then the element's present one. The first
  // line is written before "Enter" is applied, so x is still 12.5; by the second line it is -100.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Panel TransitionFromTo Enter -> Show x -100 is 12.5 alpha is 0.5",
                             "Panel TranstitionToState Show x 0 is -100",
                             "Panel TransitionToState Show time 0 norm: 0 delay 0.25",
                         }));
  log.clear();
  t->TransitionInstant("Leave");
  // The element is still in the "Enter" look, x -100 and alpha 0, since no frame has run; the
  // closing line shows both values at their targets.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Panel TransitionInstant Leave x 100 is -100 alpha 1 is 0",
                             "Instance alpha 1 Panel",
                             "Panel After TransitionInstant Leave x 100 is 100 alpha 1 is 1",
                         }));
}

}  // namespace
}  // namespace ember
