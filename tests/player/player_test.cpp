// The flame's flight: start of play, lift and down force, drag, boost timing, forward drive,
// lean, distance, section light blends, the end of a round and the restart.
#include "player/player.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/light.h"
#include "world/section.h"

namespace ember {
namespace {

// The caller owns the section and hands the flame a raw pointer, so the returned pointer has to
// stay in scope while frames run with that section set.
std::unique_ptr<Section> MakeSection(SpeedZone speed, Color light = Color::white(),
                                     float intensity = 1) {
  auto section = std::make_unique<Section>();
  section->Speed = speed;
  section->LightColor = light;
  section->Intensity = intensity;
  return section;
}

// A level and a weightless, floating flame of mass 1 at (x0, 0) with a lean visual and a light,
// built before it wakes like a scene builds it.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetInputSource(&input);
    session.SetState(GameState::Uninitialized);
    level = GameObject::Create("Level")->AddComponent<Level>();
    GameObject* go = GameObject::Create("Player");
    // Kept inactive until the end of SetUp, so that the flame wakes with its body, lean visual and
    // light in place and already at the start point, which it records as AwakePosition.
    go->SetActive(false);
    go->tag = "Player";
    go->transform().SetPosition({kStartX, 0});
    body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    flame = go->AddComponent<Player>();
    flame->body = body;
    GameObject* visual = GameObject::Create("Flame");
    visual->transform().SetParent(&go->transform(), false);
    flame->Flame = &visual->transform();
    light = visual->AddComponent<Light>();
    go->SetActive(true);
  }
  // The session is a shared instance that outlives the fixture; without this reset the state of
  // one test would leak into the next.
  void TearDown() override { session.SetState(GameState::Uninitialized); }

  // Runs frames until the restart's second stage (which puts recorded bodies back) has passed.
  void Settle() { engine.RunFor(0.6); }

  // Holds Space for one frame of one physics step.
  void PressFrame() {
    // The key stays down afterwards, so later frames keep lifting until a test releases it.
    input.SetKey(KeyCode::Space, true);
    engine.RunFrames(1);
  }

  static constexpr float kStartX = 2;
  // The length of one physics step. On mass 1 a force changes the velocity by force * kStep in a
  // step, which is how the expected speeds below are worked out.
  static constexpr float kStep = 0.02f;
  Engine engine;
  ScriptedInput input;
  GameSession& session = GameSession::Instance();
  Level* level = nullptr;
  Player* flame = nullptr;
  Rigidbody2D* body = nullptr;
  Light* light = nullptr;
};

TEST_F(PlayerTest, CreationWaitsKinematicAtTheStartPoint) {
  EXPECT_EQ(Player::Instance.Get(), flame);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(flame->AwakePosition(), (Vector2{kStartX, 0}));
  // The flame is the one listener on each event; the count falls to zero again when it is
  // destroyed.
  EXPECT_EQ(level->OnRestart.ListenerCount(), 1u);
  EXPECT_EQ(level->OnFinish.ListenerCount(), 1u);
}

TEST_F(PlayerTest, DefaultsAreTheFlightTuning) {
  EXPECT_EQ(flame->Lift, 10);
  EXPECT_EQ(flame->DownForce, -1);
  EXPECT_EQ(flame->BoostForce, 1);
  EXPECT_EQ(flame->TimeToUseSprinklerSpeed, 3);
  EXPECT_EQ(flame->DragMultiplyer, 1);
  EXPECT_EQ(flame->RotationSpeed, 100);
  EXPECT_EQ(flame->RotationDamp, 10);
  EXPECT_EQ(flame->BoostDuration, 1);
  EXPECT_EQ(flame->BoostCooldown, 15);
}

TEST_F(PlayerTest, DestroyingTheFlameUnsubscribesIt) {
  Destroy(flame->gameObject());
  // The counts are read only after a frame has run, which gives the destruction time to take
  // place.
  engine.RunFrames(1);
  EXPECT_EQ(level->OnRestart.ListenerCount(), 0u);
  EXPECT_EQ(level->OnFinish.ListenerCount(), 0u);
  EXPECT_FALSE(Player::Instance);
}

TEST_F(PlayerTest, WithoutPressTheFlameWaits) {
  engine.RunFor(1);
  EXPECT_EQ(session.state(), GameState::WaitingToPlay);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->position(), (Vector2{kStartX, 0}));
  EXPECT_FALSE(level->Running());
}

TEST_F(PlayerTest, HoldingFromTheStartLiftsAndDrivesInTheFirstStep) {
  Settle();
  auto section = MakeSection(SpeedZone::Normal);
  // Set after Settle, because the restart that is still finishing would forget the section.
  flame->SetSection(section.get(), 0);

  // This single frame has to start the round, turn the body dynamic and apply both forces, giving
  // 0.2 up and 0.12 forward.
  PressFrame();

  EXPECT_EQ(session.state(), GameState::Playing);
  EXPECT_TRUE(level->Running());
  EXPECT_FALSE(body->isKinematic());
  // One step of Lift 10 and forward drive 6 on mass 1.
  EXPECT_NEAR(body->velocity().y, 10 * kStep, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 6 * kStep, 1e-4f);
}

TEST_F(PlayerTest, ReleasingPushesDownWithDownForce) {
  Settle();
  PressFrame();
  // The lift of the first step is still in the velocity, so only the difference shows the down
  // force: 0.2 falls to 0.18.
  Vector2 before = body->velocity();
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(1);
  EXPECT_NEAR(body->velocity().y - before.y, -1 * kStep, 1e-4f);
  // No section yet: no forward drive.
  EXPECT_NEAR(body->velocity().x, 0, 1e-5f);
}

TEST_F(PlayerTest, DragFollowsTheCurveOfTheSpeed) {
  flame->VelocityToDrag = AnimationCurve::Linear(0, 0, 10, 1);
  flame->DragMultiplyer = 2;
  Settle();
  PressFrame();
  body->SetVelocity({3, 4});  // speed 5: the curve gives 0.5
  // Curve value 0.5 times multiplier 2 gives drag 1. The exact match needs the length of the
  // velocity, not its x part, taken before this step's lift changes it.
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(body->drag(), 1);
}

// ---- boost -------------------------------------------------------------------------------

TEST_F(PlayerTest, ABoostIsReadyOnlyMoreThanSixteenSecondsAfterTheLastStarted) {
  struct Case {
    float since;
    bool ready;
    float percent;
  };
  // The percentage is (since - 1) / 15: the cooldown of 15 starts when the boost of 1 second ends.
  // It is negative during the boost and not capped at 1. At exactly 16 it reads 1, yet the boost
  // is not ready, because the comparison is strict.
  Settle();
  PressFrame();
  input.SetKey(KeyCode::RightArrow, true);
  engine.RunFrames(1);
  ASSERT_TRUE(flame->IsBoosting());
  float t0 = flame->LastBoostTime();
  for (Case c : {Case{0.5f, false, -0.5f / 15}, Case{15.9f, false, 14.9f / 15}, Case{16, false, 1},
                 Case{16.001f, true, 15.001f / 15}}) {
    EXPECT_EQ(flame->IsBoostReadyAt(t0 + c.since), c.ready) << c.since;
    EXPECT_NEAR(flame->BoostAmountPercentAt(t0 + c.since), c.percent, 1e-4f) << c.since;
  }
}

TEST_F(PlayerTest, ABoostPushesInTheStepItStartsAndForItsDuration) {
  Settle();
  PressFrame();
  // No section is set, so there is no forward drive and any change in x speed comes from the boost
  // alone.
  float vx = body->velocity().x;
  input.SetKey(KeyCode::RightArrow, true);
  engine.RunFrames(1);
  EXPECT_TRUE(flame->IsBoosting());
  EXPECT_NEAR(body->velocity().x - vx, 1 * kStep, 1e-4f);

  // Letting go does not cut a boost short. It has run about 0.92 seconds at the first check and
  // 1.12 at the second, on either side of BoostDuration.
  input.SetKey(KeyCode::RightArrow, false);
  engine.RunFor(0.9);
  EXPECT_TRUE(flame->IsBoosting());
  engine.RunFor(0.2);
  EXPECT_FALSE(flame->IsBoosting());
  vx = body->velocity().x;
  engine.RunFrames(1);
  EXPECT_NEAR(body->velocity().x, vx, 1e-5f);
}

TEST_F(PlayerTest, HoldingTheBoostBoostsEverySixteenSecondsPlusAtMostAStep) {
  Settle();
  input.SetKey(KeyCode::Space, true);
  input.SetKey(KeyCode::RightArrow, true);
  std::vector<float> starts;
  // 2000 frames of 0.02 are 40 seconds, enough for a third start but not a fourth.
  for (int frame = 0; frame < 50 * 40; ++frame) {
    engine.RunFrames(1);
    // LastBoostTime changes only when a boost starts. The first frame is recorded unconditionally,
    // so the first boost must start in that very frame, or the older value would be counted as an
    // extra start.
    if (starts.empty() || flame->LastBoostTime() != starts.back())
      starts.push_back(flame->LastBoostTime());
  }
  ASSERT_EQ(starts.size(), 3u);  // at about 0.6, 16.6 and 32.6 seconds
  for (std::size_t i = 1; i < starts.size(); ++i) {
    float gap = starts[i] - starts[i - 1];
    EXPECT_GT(gap, 16);
    // Readiness is tested once a step, so a start can come up to one step late; the last term
    // allows for float rounding.
    EXPECT_LE(gap, 16 + kStep + 1e-3f);
  }
}

TEST_F(PlayerTest, RightArrowAloneNeitherStartsPlayNorBoosts) {
  Settle();
  input.SetKey(KeyCode::RightArrow, true);
  engine.RunFrames(5);
  EXPECT_EQ(session.state(), GameState::WaitingToPlay);
  EXPECT_FALSE(flame->IsBoosting());
}

TEST_F(PlayerTest, TwoFingersStartPlayAndBoost) {
  Settle();
  // Two touches act as hold and boost together, so play and boost begin in the same frame.
  input.SetTouchCount(2);
  engine.RunFrames(1);
  EXPECT_EQ(session.state(), GameState::Playing);
  EXPECT_TRUE(flame->IsBoosting());
}

TEST_F(PlayerTest, AfterARestartTheBoostIsReadyAtOnce) {
  Settle();
  input.SetTouchCount(2);
  engine.RunFrames(1);
  ASSERT_FALSE(flame->IsBoostReady());
  level->Restart();
  EXPECT_FALSE(flame->IsBoosting());
  // A start time far in the past makes the boost ready without a special case: even at time 0 it
  // lies 100 seconds back, well over 16.
  EXPECT_EQ(flame->LastBoostTime(), -100);
  EXPECT_TRUE(flame->IsBoostReady());
}

// The restart's second stage puts the loose bodies back; the flame put itself back already.
TEST_F(PlayerTest, APressJustAfterARestartIsNotUndoneHalfASecondLater) {
  Settle();
  auto section = MakeSection(SpeedZone::Normal);
  level->Restart();
  flame->SetSection(section.get(), 0);
  input.SetKey(KeyCode::Space, true);
  // Stops short of the second stage, half a second after the restart; the next 0.2 seconds run
  // past it. Had the flame been put back there, x would drop to the start point and the speed
  // would be lost.
  engine.RunFor(0.4);
  float x = body->position().x;
  float vx = body->velocity().x;
  ASSERT_GT(x, kStartX);

  engine.RunFor(0.2);

  EXPECT_GT(body->position().x, x);
  EXPECT_GT(body->velocity().x, vx);
}

// ---- forward drive -----------------------------------------------------------------------

TEST_F(PlayerTest, TheForwardDriveIsTheSectionSpeed) {
  EXPECT_EQ(flame->CurrentSpeed(), 0);  // no section yet
  auto fast = MakeSection(SpeedZone::Fast);
  flame->SetSection(fast.get(), 0);
  EXPECT_EQ(flame->GetCurrentSpeedZone(), SpeedZone::Fast);
  EXPECT_FLOAT_EQ(flame->CurrentSpeed(), 8);
}

TEST_F(PlayerTest, WithoutARoundControllerTheForwardDriveIsZero) {
  auto fast = MakeSection(SpeedZone::Fast);
  flame->SetSection(fast.get(), 0);
  // The section names only a zone; the speed for it comes from the level, so without a level the
  // drive falls to zero even with a section set.
  Destroy(level->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(flame->CurrentSpeed(), 0);
}

// ---- lean and distance -------------------------------------------------------------------

TEST_F(PlayerTest, TheFlameLeansWithItsSpeedUpToNinetyDegrees) {
  struct Case {
    float vx;
    float lean;
  };
  Settle();
  // Ten degrees for each unit of speed, with the sign of the direction: 3 gives 30, while 12 would
  // give 120 and is held at 90.
  for (Case c : {Case{3, 30}, Case{12, 90}, Case{-12, -90}, Case{0, 0}}) {
    body->SetVelocity({c.vx, 0});  // a kinematic body keeps its velocity
    // The lean approaches its target gradually, so each case gets three seconds to come within
    // half a degree.
    engine.RunFor(3);
    EXPECT_NEAR(flame->LeanAngle(), c.lean, 0.5f) << c.vx;
    EXPECT_NEAR(flame->Flame->rotation(), flame->LeanAngle(), 1e-3f) << c.vx;
  }
}

TEST_F(PlayerTest, DistanceIsWrittenWhileWaitingOrPlayingOnly) {
  Settle();
  // Distance is measured from the start point, not from the origin: 9 - 2 = 7.
  body->SetPosition({kStartX + 7, 0});
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(level->DistanceTraveled, 7);

  PressFrame();
  body->SetPosition({kStartX + 9, 0});
  engine.RunFrames(1);
  float playing = level->DistanceTraveled;
  EXPECT_NEAR(playing, 9, 0.1f);

  // Changing the state alone leaves the flame active, so an unchanged distance shows that the
  // state decides, not a flame that has been switched off.
  session.SetState(GameState::MainMenu);  // the flame stays on, but no round is shown
  body->SetPosition({kStartX + 20, 0});
  engine.RunFrames(1);
  EXPECT_EQ(level->DistanceTraveled, playing);
}

// ---- sections ----------------------------------------------------------------------------

TEST_F(PlayerTest, TheFirstSectionTakesOverAtOnce) {
  auto a = MakeSection(SpeedZone::Slow, Color(1, 0, 0, 1), 2);
  // With no current section there is nothing to blend from, so section and light change inside the
  // call, before any frame runs.
  flame->SetSection(a.get(), 0);
  EXPECT_EQ(flame->CurrentSection(), a.get());
  EXPECT_EQ(light->color, Color(1, 0, 0, 1));
  EXPECT_EQ(light->intensity, 2);
}

TEST_F(PlayerTest, CrossingABoundaryBlendsTheLightFrom95To105) {
  struct Case {
    float x;
    float t;  // the blend towards the next section
    bool switched;
  };
  auto a = MakeSection(SpeedZone::Normal, Color(1, 0, 0, 1), 1);
  auto b = MakeSection(SpeedZone::Fast, Color(0, 0, 1, 0), 3);
  Settle();  // past the restart, which forgets the sections
  flame->SetSection(a.get(), 0);
  flame->SetSection(b.get(), 100);
  flame->SetSection(b.get(), 100);  // told again: still the same next section
  EXPECT_EQ(flame->NextSection(), b.get());
  // The blend is (x - 95) / 10, held between 0 and 1: at 97.5 it is 0.25, giving red 0.75, blue
  // 0.25 and intensity 1.5. The cases must run in rising x, since one flame passes through them
  // and the switch at 105 uses up the next section.
  for (Case c : {Case{90, 0, false}, Case{95, 0, false}, Case{97.5f, 0.25f, false},
                 Case{100, 0.5f, false}, Case{104.9f, 0.99f, false}, Case{105, 1, true}}) {
    body->SetPosition({c.x, 0});
    engine.RunFrames(1);
    EXPECT_NEAR(light->color.r, 1 - c.t, 1e-4f) << c.x;
    EXPECT_NEAR(light->color.b, c.t, 1e-4f) << c.x;
    EXPECT_NEAR(light->color.a, 1 - c.t, 1e-4f) << c.x;
    EXPECT_NEAR(light->intensity, 1 + 2 * c.t, 1e-4f) << c.x;
    // The speed zone does not blend and does not change at the boundary of 100; it switches when
    // the light blend is complete.
    EXPECT_EQ(flame->GetCurrentSpeedZone(), c.switched ? SpeedZone::Fast : SpeedZone::Normal)
        << c.x;
  }
  EXPECT_EQ(flame->CurrentSection(), b.get());
  EXPECT_EQ(flame->NextSection(), nullptr);
}

// ---- end and restart ---------------------------------------------------------------------

TEST_F(PlayerTest, TheEndOfARoundStopsTheFlameAndTheSessionSwitchesItOff) {
  Settle();
  PressFrame();
  engine.RunFrames(10);
  // Finish takes effect within the call, so the checks need no further frame.
  level->Finish(true);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->velocity(), Vector2::zero());
  EXPECT_FALSE(flame->gameObject()->activeSelf());
}

TEST_F(PlayerTest, ARestartPutsTheFlameBackWaitingWithNoSection) {
  Settle();
  auto a = MakeSection(SpeedZone::Fast);
  flame->SetSection(a.get(), 0);
  PressFrame();
  engine.RunFrames(20);
  level->Finish(false);
  // The flame is inactive here, so the restart below must reach it even while it is switched off.
  ASSERT_FALSE(flame->gameObject()->activeSelf());

  level->Restart();

  EXPECT_TRUE(flame->gameObject()->activeSelf());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->velocity(), Vector2::zero());
  // Undoes both the forward drive and the lift of the 21 frames played.
  EXPECT_EQ(body->position(), (Vector2{kStartX, 0}));
  EXPECT_EQ(flame->CurrentSection(), nullptr);
  EXPECT_EQ(flame->CurrentSpeed(), 0);
  EXPECT_EQ(session.state(), GameState::WaitingToPlay);
}

}  // namespace
}  // namespace ember
