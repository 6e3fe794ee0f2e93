// The five clocks: what each scheduler counts, how it behaves through a pause, the frame
// scheduler's frame numbers, real time read afresh, a caller's own clock, and the shared access.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/delayed_action.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

// Drives each DelayedAction scheduler through a simulated engine and compares the labels in ran,
// in order, with what its clock should have let through. Note builds an action that appends its
// label when run, so a held entry shows as a missing label. An entry already due runs inside At or
// Delay; any other entry waits for a pass, which engine.RunFrames and RunFor trigger. The fixture
// is rebuilt for each test, so clocks, ids and ran start afresh. The last tests look at the
// objects that carry the schedulers and at what happens when a scene or such an object goes away.
class DelayedActionClocksTest : public ::testing::Test {
 protected:
  Action Note(std::string label) {
    return [this, label] { ran.push_back(label); };
  }

  Engine engine;
  std::vector<std::string> ran;
};

TEST_F(DelayedActionClocksTest, TimeScaleZeroHoldsScaledTimeWhileTheOthersRun) {
  // All three delays are equal, so only the clock behind each scheduler can make a difference in
  // what runs.
  DelayedAction::time()->Delay(0.5f, Note("scaled"));
  DelayedAction::unscaledTime()->Delay(0.5f, Note("unscaled"));
  DelayedAction::realtimeSinceStartup()->Delay(0.5f, Note("realtime"));
  Time::SetTimeScale(0);
  engine.RunFor(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"unscaled", "realtime"}));
  Time::SetTimeScale(1);
  engine.RunFor(1);
  EXPECT_EQ(ran.back(), "scaled");
}

// An entry due exactly at the clock's reading waits for the clock to move past it.
TEST_F(DelayedActionClocksTest, TimeSchedulersHoldAnEntryDueExactlyNow) {
  DelayedAction::time()->At(0.25f, Note("scaled"));
  DelayedAction::unscaledTime()->At(0.25f, Note("unscaled"));
  // 0.25 has an exact float form, so one frame of that length puts both clocks precisely on the
  // due time. The two assertions below make sure of that before the empty list is taken as proof.
  engine.RunFrames(1, 0.25);
  ASSERT_EQ(Time::time(), 0.25f);
  ASSERT_EQ(Time::unscaledTime(), 0.25f);
  EXPECT_TRUE(ran.empty());
  engine.RunFrames(1, 0.01);
  EXPECT_EQ(ran, (std::vector<std::string>{"scaled", "unscaled"}));
}

TEST_F(DelayedActionClocksTest, FramesDelayZeroRunsAtOnceAndDelayOneOnTheNextFrame) {
  DelayedActionFrames* frames = DelayedAction::frames();
  engine.RunFrames(1);
  // Later checks are relative to this frame number, so they hold wherever the count begins.
  const int frame = frames->now();
  frames->Delay(0, Note("zero"));
  EXPECT_EQ(ran, std::vector<std::string>{"zero"});
  int ranOnFrame = -1;
  frames->Delay(1, [&] { ranOnFrame = Time::frameCount(); });
  // Unlike the time schedulers, frames run an entry when the count equals its due frame: with now
  // at n, Delay(1) runs at n + 1, not n + 2.
  engine.RunFrames(1);
  EXPECT_EQ(ranOnFrame, frame + 1);
}

TEST_F(DelayedActionClocksTest, FramesRunOnTheFrameTheyName) {
  DelayedActionFrames* frames = DelayedAction::frames();
  // No frame in this test has the number -1, so an action that never ran fails the comparison.
  int ranOnFrame = -1;
  frames->At(3, [&] { ranOnFrame = Time::frameCount(); });
  engine.RunFrames(5);
  EXPECT_EQ(ranOnFrame, 3);
}

TEST_F(DelayedActionClocksTest, FramesTruncateAFloatTowardZero) {
  struct Case {
    float time;
    int frame;
  };
  // Truncation drops the fraction on either side of zero, so -0.5 gives 0 and not -1. Values
  // beyond int saturate at its limits; a plain cast of 1e20f would be undefined behaviour.
  for (Case c :
       {Case{2.7f, 2}, Case{-0.5f, 0}, Case{3.0f, 3}, Case{1e20f, INT_MAX}, Case{-1e20f, INT_MIN}})
    EXPECT_EQ(DelayedActionFrames::ToFrame(c.time), c.frame) << c.time;

  DelayedActionFrames* frames = DelayedAction::frames();
  int ranOnFrame = -1;
  frames->At(2.7f, [&] { ranOnFrame = Time::frameCount(); });
  engine.RunFrames(4);
  EXPECT_EQ(ranOnFrame, 2);
}

TEST_F(DelayedActionClocksTest, RealtimeIsReadAfreshSoALaterEntryCanRunInTheSamePass) {
  DelayedActionRealtimeSinceStartup* realtime = DelayedAction::realtimeSinceStartup();
  realtime->Delay(0.01f, [&] {
    ran.push_back("first");
    // The delay is taken before the clock jumps, so the entry is due 0.1 s after the old reading
    // and the 0.2 s jump passes it. Scheduled after the jump, it would have to wait.
    realtime->Delay(0.1f, Note("same pass"));
    engine.simulatedClock()->Advance(0.2);  // real time moves on while the action runs
  });
  engine.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "same pass"}));
}

TEST_F(DelayedActionClocksTest, ScaledEntryScheduledFromThePassWaitsForALaterPass) {
  DelayedActionTime* scaled = DelayedAction::time();
  scaled->Delay(0.01f, [&] {
    ran.push_back("first");
    // The delay is far shorter than the 0.2 s jump below, so only a frame-constant reading can
    // keep this entry out of the running pass.
    scaled->Delay(0.001f, Note("later pass"));
    engine.simulatedClock()->Advance(0.2);  // scaled time stays constant within the frame
  });
  engine.RunFrames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  engine.RunFrames(1);
  EXPECT_EQ(ran.back(), "later pass");
}

TEST_F(DelayedActionClocksTest, CustomTimeWithoutProviderStandsAtZero) {
  auto* custom = CreateGhost("own clock")->AddComponent<DelayedActionCustomTime>();
  // With the reading at 0, times 0 and -3 are both due and run inside At. They therefore appear in
  // call order, not in time order, while 0.001 stays pending through 5 s of frames.
  custom->At(0, Note("zero"));
  custom->At(-3, Note("past"));
  custom->At(0.001f, Note("never"));
  engine.RunFor(5);
  EXPECT_EQ(ran, (std::vector<std::string>{"zero", "past"}));
  EXPECT_EQ(custom->pendingCount(), 1u);
}

TEST_F(DelayedActionClocksTest, CustomTimeFollowsItsProviderAndIsReadPerEntry) {
  float clock = 0;
  DelayedActionCustomTime* custom = DelayedAction::CreateUsingCustomTime([&] { return clock; });
  // Scheduled at reading 0, so due at 1. The pass at 1.5 runs it, the clock becomes 3, and the
  // entry at 2 is now due in the same pass although 1.5 had not reached it. The entry at 4 stays
  // queued.
  custom->Delay(1, [&] {
    ran.push_back("one");
    clock = 3;  // the next entry sees the new reading
  });
  custom->At(2, Note("two"));
  custom->At(4, Note("four"));
  clock = 1;
  engine.RunFrames(1);
  EXPECT_TRUE(ran.empty());  // 1 is not past 1
  clock = 1.5f;
  engine.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
}

TEST_F(DelayedActionClocksTest, SharedSchedulersLiveOnHiddenObjectsThatSurviveSceneLoads) {
  struct Case {
    DelayedActionBase* scheduler;
    const char* objectName;
  };
  const Case cases[] = {
      {DelayedAction::time(), "DelayedAction"},
      {DelayedAction::unscaledTime(), "DelayedActionUnscaledTime"},
      {DelayedAction::realtimeSinceStartup(), "DelayedActionRealtimeSinceStartup"},
      {DelayedAction::frames(), "DelayedActionFrames"},
      {DelayedAction::CreateUsingCustomTime([] { return 0.0f; }), "DelayedActionCustomTime"},
  };
  for (const Case& c : cases) {
    GameObject* go = c.scheduler->gameObject();
    EXPECT_EQ(go->name, c.objectName);
    EXPECT_EQ(go->scene(), kDontDestroyOnLoadScene);
    EXPECT_EQ(go->hideFlags, HideFlags::HideAndDontSave);
  }
  // The shared accessors return the same scheduler again, whereas CreateUsingCustomTime makes a
  // new one per call, even for the same provider.
  EXPECT_EQ(DelayedAction::time(), DelayedAction::time());
  EXPECT_NE(DelayedAction::CreateUsingCustomTime(DelayedActionCustomTime::stub),
            DelayedAction::CreateUsingCustomTime(DelayedActionCustomTime::stub));
}

TEST_F(DelayedActionClocksTest, PendingActionsSurviveUnloadingTheActiveScene) {
  DelayedAction::time()->Delay(0.5f, Note("after load"));
  SceneId level = engine.CreateScene("Generator");
  // The new scene becomes active before scene 1, where the test began, is unloaded. The
  // scheduler's object belongs to neither, so its queue is kept.
  engine.SetActiveScene(level);
  engine.UnloadScene(1);
  engine.RunFor(1);
  EXPECT_EQ(ran, std::vector<std::string>{"after load"});
}

TEST_F(DelayedActionClocksTest, SchedulerWhoseObjectWasDestroyedIsMadeAgain) {
  DelayedActionTime* first = DelayedAction::time();
  first->Delay(1, Note("lost with its object"));
  // Takes effect at once, without a frame in between, so first must not be used after this line.
  DestroyImmediate(first->gameObject());
  DelayedActionTime* second = DelayedAction::time();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsAlive());
  EXPECT_EQ(second->pendingCount(), 0u);
  // INT_MIN is the first id of a new counter. The old scheduler had already spent it on the lost
  // entry and would return INT_MIN + 1 here.
  EXPECT_EQ(second->Delay(1, Note("fresh")), INT_MIN);
}

}  // namespace
}  // namespace ember
