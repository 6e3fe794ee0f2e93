// The Animator on the simulated clock: clips writing fields, events, the state machine's
// triggers and exit times, and which clock it follows.
#include <gtest/gtest.h>

#include "platform/animation/animation_test_support.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {
using namespace animtest;

// Frames of a quarter second keep the sums exact.
constexpr double kFrame = 0.25;

// Plays clips built in code on a panel that carries a Glow to be written and a Receiver to be
// called, then checks both after a known number of frames. A test fills in a clip or controller,
// attaches an Animator through PlayClip or AddAnimator, and steps the engine with Frames, a
// quarter second at a time. The animator refers to the controller and its clips by pointer, so
// they have to stay alive while frames run. StateMachineTest adds a controller with two states for
// the tests of triggers and transitions.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    root = GameObject::Create("Panel");
    glow = root->AddComponent<Glow>();
    receiver = root->AddComponent<Receiver>();
  }

  // An animator on the panel playing `clip` in its only state.
  Animator* PlayClip(AnimationClip& clip) {
    // The controller is a member because the animator keeps its address after this call returns. A
    // second PlayClip in one test would change the controller the first animator is using.
    single.states = {State("Main", &clip)};
    return AddAnimator(single);
  }
  Animator* AddAnimator(AnimatorController& controller) {
    auto* a = root->AddComponent<Animator>();
    a->controller = &controller;
    return a;
  }
  void Frames(int n) { engine.RunFrames(n, kFrame); }

  Engine engine;
  GameObject* root;
  Glow* glow;
  Receiver* receiver;
  AnimatorController single;
};

TEST_F(AnimatorTest, AClipMovesAPositionAndFadesAnAlphaOverTime) {
  AnimationClip clip;
  clip.name = "FadeOut";
  clip.length = 1;
  clip.curves = {Curve("", "Transform", "localPosition.x", {{0, 0}, {1, 2}}),
                 Curve("", "Glow", "alpha", {{0, 1}, {1, 0}}),
                 Curve("", "Glow", "tint.g", {{0, 1}, {0.5f, 0}})};
  PlayClip(clip);
  // The default state already advances in its first frame, so the clip stands at 0.25 s here, not
  // at 0: x is 2 * 0.25 = 0.5 and alpha is 1 - 0.25 = 0.75.
  Frames(1);
  EXPECT_FLOAT_EQ(root->transform().localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(glow->alpha, 0.75f);
  Frames(1);
  EXPECT_FLOAT_EQ(root->transform().localPosition().x, 1);
  EXPECT_FLOAT_EQ(glow->alpha, 0.5f);
  EXPECT_FLOAT_EQ(glow->tint.g, 0);
  EXPECT_FLOAT_EQ(glow->tint.r, 1);  // the other channels are left alone
  // Seven frames make 1.75 s, well past the end; the last pose stays in the fields.
  Frames(5);
  EXPECT_FLOAT_EQ(root->transform().localPosition().x, 2);
  EXPECT_FLOAT_EQ(glow->alpha, 0);
}

struct WrapCase {
  const char* label;
  AnimationWrap wrap;
  float alphaAfterOneAndAQuarter;  // the clip runs 1 s from 1 to 0; 0.9 is set by hand at 1 s
};

class AnimatorWrap : public AnimatorTest, public ::testing::WithParamInterface<WrapCase> {};

// Four frames of 0.25 s land exactly on the end of the clip, so the fifth is the first one wholly
// past it. Once no longer writes and leaves 0.9, ClampForever writes its last value 0 again, and
// Loop is 0.25 s into its second round, at 0.75.
TEST_P(AnimatorWrap, WhatHappensAfterTheEnd) {
  AnimationClip clip;
  clip.length = 1;
  clip.wrap = GetParam().wrap;
  clip.curves = {Curve("", "Glow", "alpha", {{0, 1}, {1, 0}})};
  PlayClip(clip);
  Frames(4);
  glow->alpha = 0.9f;  // someone else moves the field once the clip is at its end
  Frames(1);
  EXPECT_FLOAT_EQ(glow->alpha, GetParam().alphaAfterOneAndAQuarter);
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(Clips, AnimatorWrap,
                         ::testing::Values(WrapCase{"OnceLetsGo", AnimationWrap::Once, 0.9f},
                                           WrapCase{"ClampForeverHolds",
                                                    AnimationWrap::ClampForever, 0},
                                           WrapCase{"LoopStartsOver", AnimationWrap::Loop, 0.75f}),
                         [](const auto& info) { return std::string(info.param.label); });

// At 0.75 s alpha is still 1 - 0.75 / 0.9, about 0.17. It would stay there if the frame that
// crosses the end did not write the pose at 0.9 s.
TEST_F(AnimatorTest, AOnceClipWritesItsLastPoseEvenWhenAFrameJumpsPastTheEnd) {
  AnimationClip clip;
  clip.length = 0.9f;
  clip.curves = {Curve("", "Glow", "alpha", {{0, 1}, {0.9f, 0}})};
  PlayClip(clip);
  Frames(4);  // 0.75, then 1.0: past the end without landing on it
  EXPECT_FLOAT_EQ(glow->alpha, 0);
}

TEST_F(AnimatorTest, ActivationAndFlagsAreKeyedOnAndOff) {
  GameObject* lamp = GameObject::Create("Lamp");
  // The path "Lamp" is looked up below the animator's object, so the lamp has to be a child of the
  // panel.
  lamp->transform().SetParent(&root->transform());
  Glow* lampGlow = lamp->AddComponent<Glow>();
  AnimationClip clip;
  clip.length = 2;
  clip.curves = {Curve("Lamp", "GameObject", "active", {{0, 1}, {0.5f, 0}, {1.5f, 1}}),
                 Curve("", "Glow", "lit", {{0, 0}, {0.75f, 1}}),
                 Curve("", "Glow", "enabled", {{0, 1}, {1, 0}})};
  PlayClip(clip);
  // 0.25 s is halfway between the first two "active" keys. The flag holds the earlier key's value
  // until the next key is reached, so the lamp is still on.
  Frames(1);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_FALSE(glow->lit);
  Frames(1);  // 0.5
  EXPECT_FALSE(lamp->activeSelf());
  // Switching the object off reaches its components too, though the curve names only the
  // GameObject.
  EXPECT_EQ(lampGlow->disables, 1);
  Frames(1);  // 0.75: a bool steps at its key, it is never blended
  EXPECT_TRUE(glow->lit);
  EXPECT_TRUE(glow->enabled());
  Frames(1);  // 1.0: switched off through SetEnabled, so it hears OnDisable
  EXPECT_FALSE(glow->enabled());
  EXPECT_EQ(glow->disables, 1);
  // The Animator is a component of its own, so it goes on playing after it has disabled the Glow
  // beside it, and the lamp's last key still takes effect.
  Frames(2);  // 1.5
  EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(AnimatorTest, AClipThatSwitchesItsOwnObjectOffStopsThere) {
  AnimationClip clip;
  clip.length = 1;
  // The order of the curves matters: "active" comes first, so at 0.5 s the object is already off
  // when alpha's turn comes. Alpha therefore keeps 0.25 from the frame before instead of getting
  // 0.5.
  clip.curves = {Curve("", "GameObject", "active", {{0, 1}, {0.5f, 0}}),
                 Curve("", "Glow", "alpha", {{0, 0}, {1, 1}})};
  Animator* animator = PlayClip(clip);
  Frames(2);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FLOAT_EQ(glow->alpha, 0.25f);  // written before the switch-off, not after
  root->SetActive(true);
  Frames(1);  // it starts over from the default state
  EXPECT_TRUE(animator->IsInState("Main"));
  EXPECT_FLOAT_EQ(glow->alpha, 0.25f);
  // Resuming where it stopped would give 0.75 here; a time of one frame shows that the state began
  // again.
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);
}

TEST_F(AnimatorTest, ConstantAndSmoothCurvesBetweenKeys) {
  AnimationClip clip;
  clip.length = 1;
  clip.curves = {Curve("", "Glow", "alpha", {{0, 0}, {1, 1}}, KeyInterpolation::Constant),
                 Curve("", "Glow", "fill.amount", {{0, 0}, {1, 1}}, KeyInterpolation::Smooth)};
  PlayClip(clip);
  Frames(1);
  EXPECT_FLOAT_EQ(glow->alpha, 0);
  // At t = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.15625, where a linear curve would give 0.25.
  EXPECT_FLOAT_EQ(glow->fill.amount, 0.15625f);  // flat tangents ease in: 3t² - 2t³
  // At 1 s the constant curve reaches its second key and jumps from 0 to 1 without any value in
  // between.
  Frames(3);
  EXPECT_FLOAT_EQ(glow->alpha, 1);
  EXPECT_FLOAT_EQ(glow->fill.amount, 1);
}

TEST_F(AnimatorTest, AMissingTargetIsWarnedAboutOnceAndFoundWhenItComes) {
  AnimationClip clip;
  clip.name = "Blink";
  clip.length = 1;
  clip.wrap = AnimationWrap::Loop;
  clip.curves = {Curve("Late", "Glow", "alpha", {{0, 0}, {1, 1}})};
  PlayClip(clip);
  // The capture starts after the animator is added but before the first frame, which is when the
  // missing object is noticed. Three frames fail to find it and only one line is logged.
  LogCapture log;
  Frames(3);
  EXPECT_EQ(log.lines(LogLevel::Warning),
            std::vector<std::string>{
                "Animation Blink on Panel cannot animate Glow.alpha: no object \"Late\" below it"});
  GameObject* late = GameObject::Create("Late");
  late->transform().SetParent(&root->transform());
  Glow* lateGlow = late->AddComponent<Glow>();
  Frames(1);  // 1.0 wraps to 0
  // Glow starts with alpha 1, so a 0 here can only have been written by the clip. The target is
  // therefore looked for again after the warning has been given.
  EXPECT_FLOAT_EQ(lateGlow->alpha, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(lateGlow->alpha, 0.25f);
}

TEST_F(AnimatorTest, EventsFireOnceEachInOrderEvenWhenOneFrameSkipsOverThem) {
  AnimationClip clip;
  clip.name = "Cutscene";
  clip.length = 1;
  // "b" is listed before "a" although it is later; the events fire by time, not by their place in
  // the list. One frame covers 0 to 0.25 s and so meets both.
  clip.events = {Event(0.2f, "OnTrigger", "b"), Event(0.1f, "OnTrigger", "a"), Event(0.6f, "Ping"),
                 Event(1, "OnTrigger", "end")};
  PlayClip(clip);
  Frames(1);
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"OnTrigger a", "OnTrigger b"}));
  Frames(2);
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"OnTrigger a", "OnTrigger b", "Ping"}));
  Frames(4);  // the end is met once; nothing fires after it
  EXPECT_EQ(receiver->heard,
            (std::vector<std::string>{"OnTrigger a", "OnTrigger b", "Ping", "OnTrigger end"}));
}

// In a loop the end of one round and the start of the next are the same moment. An event at time 0
// must fire once there, not once for each side.
TEST_F(AnimatorTest, ALoopFiresItsEventsEveryRoundAndAtTimeZeroOnce) {
  AnimationClip clip;
  clip.length = 0.5f;
  clip.wrap = AnimationWrap::Loop;
  clip.events = {Event(0, "OnTrigger", "start"), Event(0.25f, "Ping")};
  PlayClip(clip);
  Frames(1);  // [0, 0.25]
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"OnTrigger start", "Ping"}));
  receiver->heard.clear();
  // The three frames end at 0.5, 0.75 and 1.0 s and meet "start", "Ping" and "start" in turn.
  Frames(3);  // (0.25, 1.0]: loops begin at 0.5 and 1.0
  EXPECT_EQ(receiver->heard,
            (std::vector<std::string>{"OnTrigger start", "Ping", "OnTrigger start"}));
}

TEST_F(AnimatorTest, AFrameSpanningSeveralLoopsFiresEachCrossing) {
  AnimationClip clip;
  clip.length = 0.1f;
  clip.wrap = AnimationWrap::Loop;
  clip.events = {Event(0.05f, "Ping")};
  Animator* animator = PlayClip(clip);
  Frames(1);
  // The first frame has already run through several rounds of 0.1 s; its calls are dropped so that
  // only those from Evaluate are counted.
  receiver->heard.clear();
  // Evaluate moves the animator by the given seconds at once, without an engine frame, and fires
  // events on the way.
  animator->Evaluate(0.3f);  // from 0.25 to 0.55: 0.35, 0.45, 0.55 are crossed
  EXPECT_EQ(receiver->heard.size(), 3u);
}

// "many" is no int, so neither Receiver is called with it and each one adds its own warning, which
// is why the same line is expected twice. "Vanish" finds no method on any component and is
// reported once for the whole object.
TEST_F(AnimatorTest, EventsReachEveryComponentWithTheMethodAndConvertTheirText) {
  auto* second = root->AddComponent<Receiver>();
  AnimationClip clip;
  clip.name = "Levels";
  clip.length = 1;
  clip.events = {Event(0.1f, "SetLevel", "3"), Event(0.2f, "SetLevel", "many"),
                 Event(0.3f, "Vanish")};
  PlayClip(clip);
  LogCapture log;
  Frames(2);
  EXPECT_EQ(receiver->heard, std::vector<std::string>{"SetLevel 3"});
  EXPECT_EQ(second->heard, std::vector<std::string>{"SetLevel 3"});
  EXPECT_EQ(log.lines(LogLevel::Warning),
            (std::vector<std::string>{
                "Animation event SetLevel of Levels on Panel: Receiver.SetLevel(int) cannot take "
                "\"many\"",
                "Animation event SetLevel of Levels on Panel: Receiver.SetLevel(int) cannot take "
                "\"many\"",
                "Animation event Vanish of Levels on Panel has no receiver"}));
}

// Idle loops; the trigger "Pulse" plays Pulse once from any state, and Pulse returns to Idle at
// its end.
class StateMachineTest : public AnimatorTest {
 protected:
  StateMachineTest() {
    idle.name = "Idle";
    idle.length = 1;
    idle.wrap = AnimationWrap::Loop;
    // Idle holds alpha at 1, while Pulse runs from 0 to 0.5, so the value of alpha tells which
    // clip wrote last.
    idle.curves = {Curve("", "Glow", "alpha", {{0, 1}, {1, 1}})};
    pulse.name = "Pulse";
    pulse.length = 0.5f;
    pulse.curves = {Curve("", "Glow", "alpha", {{0, 0}, {0.5f, 0.5f}})};
    controller.name = "Pulsing";
    // No transition here uses "Go"; it is declared so that tests can set it and see it stay set.
    controller.triggers = {"Pulse", "Go"};
    // The order counts: no default state is named, so the animator starts in the first, Idle, and
    // a test reaches Pulse as states[1].
    controller.states = {State("Idle", &idle), State("Pulse", &pulse)};
    controller.transitions = {Transition("Any", "Pulse", "Pulse"),
                              Transition("Pulse", "Idle", "", true, 1)};
  }
  AnimationClip idle, pulse;
  AnimatorController controller;
};

TEST_F(StateMachineTest, ATriggerMovesTheStateAndExitTimeBringsItBack) {
  Animator* animator = AddAnimator(controller);
  EXPECT_EQ(animator->currentStateName(), "Idle");  // before the first frame: the default
  Frames(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
  // Setting a trigger only records it. The transition is taken in the next frame, which shows the
  // new state at time 0; the two frames after that bring Pulse to 0.25 and then 0.5 s, its whole
  // length.
  animator->SetTrigger("Pulse");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_FALSE(animator->IsTriggerSet("Pulse"));  // taken by the transition
  EXPECT_FLOAT_EQ(glow->alpha, 0);                // the new state's pose, at its start
  Frames(1);
  EXPECT_FLOAT_EQ(glow->alpha, 0.25f);
  Frames(1);  // Pulse reaches 1.0 of its length: back to Idle
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(glow->alpha, 1);
}

TEST_F(StateMachineTest, ATriggerWithNoTransitionWaitingStaysSetUntilTaken) {
  // Pulse is made longer so that it is still playing when "Go" is set and checked. Unlike a state
  // entered by a transition, one started with Play advances in the very next frame, so four frames
  // bring it to 1 s.
  pulse.length = 1;
  controller.transitions = {Transition("Idle", "Pulse", "Go"),
                            Transition("Pulse", "Idle", "", true, 1)};
  Animator* animator = AddAnimator(controller);
  animator->Play("Pulse");
  Frames(1);
  animator->SetTrigger("Go");  // Pulse has no transition on Go
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_TRUE(animator->IsTriggerSet("Go"));
  Frames(2);  // Pulse ends: back in Idle, where Go waits
  EXPECT_TRUE(animator->IsInState("Idle"));
  // Only one transition is taken in a frame: the exit from Pulse uses up this one, and "Go" has to
  // wait for the next.
  EXPECT_TRUE(animator->IsTriggerSet("Go"));
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_FALSE(animator->IsTriggerSet("Go"));
}

TEST_F(StateMachineTest, AnyStateRestartsOnlyOnATrigger) {
  controller.transitions = {Transition("Any", "Pulse", "Pulse"),
                            Transition("Any", "Idle", "", true, 1)};
  Animator* animator = AddAnimator(controller);
  animator->Play("Pulse");
  Frames(2);  // Pulse ends; Idle is entered through Any
  EXPECT_TRUE(animator->IsInState("Idle"));
  Frames(6);  // Idle loops past its exit time but is not restarted by its own Any transition
  // The state's time keeps counting across loops: 1.5 s in a clip of 1 s is not wrapped to 0.5.
  // Had the exit time restarted Idle at 1 s, it would read less.
  EXPECT_FLOAT_EQ(animator->stateTime(), 1.5f);
  animator->Play("Pulse");
  Frames(1);
  animator->SetTrigger("Pulse");
  Frames(1);  // the trigger restarts the Pulse that is playing
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_FLOAT_EQ(animator->stateTime(), 0);
}

TEST_F(StateMachineTest, AResetTriggerIsNotTaken) {
  Animator* animator = AddAnimator(controller);
  Frames(1);
  animator->SetTrigger("Pulse");
  animator->ResetTrigger("Pulse");
  animator->ResetTrigger("NotOneOfOurs");  // quietly nothing
  // Two frames are enough to catch a trigger that was still set: the first would enter Pulse and
  // the second would leave it at 0.25 s, still short of its end.
  Frames(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

// A wrong name must not throw the animator off its state. Each mistake logs one warning, in the
// order of the calls.
TEST_F(StateMachineTest, UnknownTriggersAndStatesAreWarnedAboutAndIgnored) {
  Animator* animator = AddAnimator(controller);
  LogCapture log;
  animator->SetTrigger("Jump");
  animator->Play("Dance");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_EQ(log.lines(LogLevel::Warning),
            (std::vector<std::string>{"Animator on Panel: Pulsing has no trigger Jump",
                                      "Animator on Panel has no state Dance"}));
}

TEST_F(StateMachineTest, ATriggeredTransitionWithAnExitTimeWaitsForItInTheLoop) {
  controller.transitions = {Transition("Idle", "Pulse", "Go", true, 0.5f)};
  Animator* animator = AddAnimator(controller);
  Frames(3);  // 0.75: this loop's 0.5 has passed
  animator->SetTrigger("Go");
  Frames(2);  // 1.25
  EXPECT_TRUE(animator->IsInState("Idle"));
  Frames(1);  // 1.5: the next loop's 0.5
  EXPECT_TRUE(animator->IsInState("Pulse"));
}

TEST_F(StateMachineTest, AnExitTimeCountsInTheStatesSpeed) {
  // A frame of 0.25 s at speed 2 moves the clip by 0.5 s, its full length, so the exit time of 1
  // is reached in a single frame.
  controller.states[1].speed = 2;  // Pulse over in 0.25 s
  Animator* animator = AddAnimator(controller);
  animator->Play("Pulse");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(StateMachineTest, EvaluateNowTakesATriggerInTheSameFrame) {
  Animator* animator = AddAnimator(controller);
  Frames(1);
  animator->SetTrigger("Pulse");
  // With zero seconds no time passes, but transitions are still checked and the new state's first
  // pose is written.
  animator->Evaluate(0);
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_FLOAT_EQ(glow->alpha, 0);
}

// "Go" has no transition in this controller, so it is still set when the object is switched off.
// Pulse stands at 0.25 s of 0.5, so it has not ended by itself. No frame runs between the switch
// and the checks, so they see only what the switching did.
TEST_F(StateMachineTest, SwitchingOffReturnsToTheDefaultStateUnlessKept) {
  for (bool keep : {false, true}) {
    Animator* animator = AddAnimator(controller);
    animator->keepStateOnDisable = keep;
    Frames(1);
    animator->Play("Pulse");
    animator->SetTrigger("Go");
    Frames(1);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(animator->IsInState("Pulse"), keep) << keep;
    EXPECT_EQ(animator->IsTriggerSet("Go"), keep) << keep;
    // Removed at once, so that the second round's animator is alone on the panel and the first
    // does not write the same fields.
    DestroyImmediate(animator);
  }
}

TEST_F(StateMachineTest, AnEventThatPlaysAnotherStateEndsTheOldStatesEvents) {
  // An event's function is looked up on the animator's components, the Animator included, so
  // "Play" with the parameter "Pulse" changes the state from inside the clip.
  idle.events = {Event(0.1f, "OnTrigger", "first"), Event(0.2f, "Play", "Pulse"),
                 Event(0.3f, "OnTrigger", "never")};
  Animator* animator = AddAnimator(controller);
  Frames(1);  // Play is one of the Animator's own methods
  EXPECT_EQ(receiver->heard, std::vector<std::string>{"OnTrigger first"});
  EXPECT_TRUE(animator->IsInState("Pulse"));
}

struct ClockCase {
  const char* label;
  AnimatorUpdateMode mode;
  float alphaWhilePaused;
};

class AnimatorClock : public AnimatorTest, public ::testing::WithParamInterface<ClockCase> {};

// Alpha equals the seconds played. One frame runs normally and gives 0.25; the two paused frames
// add nothing in Normal mode, but 0.5 in UnscaledTime, for 0.75.
TEST_P(AnimatorClock, UnscaledTimeRunsWhileTheGameIsPaused) {
  AnimationClip clip;
  clip.length = 1;
  clip.curves = {Curve("", "Glow", "alpha", {{0, 0}, {1, 1}})};
  Animator* animator = PlayClip(clip);
  animator->updateMode = GetParam().mode;
  Frames(1);
  Time::SetTimeScale(0);
  Frames(2);
  EXPECT_FLOAT_EQ(glow->alpha, GetParam().alphaWhilePaused);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimatorClock,
                         ::testing::Values(ClockCase{"Normal", AnimatorUpdateMode::Normal, 0.25f},
                                           ClockCase{"UnscaledTime",
                                                     AnimatorUpdateMode::UnscaledTime, 0.75f}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace ember
