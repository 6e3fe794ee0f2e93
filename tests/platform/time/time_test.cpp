// The clocks through a pause, and the input edges seen frame by frame.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace ember {
namespace {

// Keeps what the clocks read inside each callback. Fixed steps and updates go to separate lists,
// so the list lengths tell how many of each ran and the entries tell which clock each one saw.
class Probe : public Behaviour {
  EMBER_COMPONENT(Probe)
  std::vector<float> fixedTimes, updateTimes, fixedDeltas;
  void FixedUpdate() override {
    fixedTimes.push_back(Time::time());
    fixedDeltas.push_back(Time::deltaTime());
  }
  void Update() override { updateTimes.push_back(Time::time()); }
};

TEST(TimeTest, ClocksThroughAPause) {
  Engine engine;
  engine.RunFrames(50, 0.02);  // one second
  EXPECT_NEAR(Time::time(), 1.0, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);

  Time::SetTimeScale(0);
  engine.RunFrames(100, 0.02);  // two paused seconds
  EXPECT_NEAR(Time::time(), 1.0, 1e-6) << "game time stands still";
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::unscaledTime(), 3.0, 1e-5);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0, 1e-5);

  // Half scale adds half of the second that passes: 1.0 + 50 * 0.02 * 0.5 = 1.5. The frame count
  // below is 50 + 100 + 50, so paused frames count too.
  Time::SetTimeScale(0.5f);
  engine.RunFrames(50, 0.02);
  EXPECT_NEAR(Time::time(), 1.5, 1e-5);
  EXPECT_EQ(Time::frameCount(), 200);
}

TEST(TimeTest, RealtimeIsReadAfreshWithinAFrame) {
  Engine engine;
  engine.RunFrames(1, 0.02);
  float before = Time::realtimeSinceStartup();
  // Moves the clock without running a frame, so only a clock that is read on demand can show the
  // half second.
  engine.simulatedClock()->Advance(0.5);
  EXPECT_NEAR(Time::realtimeSinceStartup() - before, 0.5, 1e-6);
  EXPECT_NEAR(Time::time(), 0.02, 1e-6) << "game time waits for the next frame";
}

TEST(TimeTest, FixedStepsSeeTheFixedClockAndUpdatesTheFrameClock) {
  Engine engine;
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  // A frame of 0.05 holds two whole steps of 0.02; the remaining 0.01 is too short for a third.
  engine.RunFrames(1, 0.05);
  ASSERT_EQ(p->fixedTimes.size(), 2u);
  EXPECT_NEAR(p->fixedTimes[0], 0.02, 1e-6);
  EXPECT_NEAR(p->fixedTimes[1], 0.04, 1e-6);
  EXPECT_NEAR(p->fixedDeltas[0], 0.02, 1e-6);
  ASSERT_EQ(p->updateTimes.size(), 1u);
  EXPECT_NEAR(p->updateTimes[0], 0.05, 1e-6);
}

TEST(TimeTest, ALongStallIsCappedByTheMaximumDeltaTime) {
  Engine engine;
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  engine.RunFrames(1, 5.0);
  EXPECT_NEAR(Time::time(), Time::maximumDeltaTime(), 1e-6);
  // 0.333 / 0.02 is 16.65, and only whole steps run.
  EXPECT_EQ(p->fixedTimes.size(), 16u);  // 0.333 s of 0.02 steps
}

TEST(InputTest, HeldDownAndUpEdgesPerFrame) {
  Engine engine;
  ScriptedInput input;
  engine.SetInputSource(&input);
  struct Frame {
    bool space;
    bool held, down, up;
  };
  // The down edge is true only in the first frame that sees the key, the up edge only in the first
  // frame without it.
  const Frame frames[] = {
      {false, false, false, false}, {true, true, true, false},    {true, true, false, false},
      {false, false, false, true},  {false, false, false, false},
  };
  for (const auto& f : frames) {
    input.SetKey(KeyCode::Space, f.space);
    engine.RunFrames(1);
    EXPECT_EQ(Input::GetKey(KeyCode::Space), f.held);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), f.down);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), f.up);
  }
  input.SetMouseButton0(true);
  input.SetTouchCount(2);
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 2);
  // Lets go of button and fingers together; the next frame sees the up edge.
  input.ReleaseAll();
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace ember
