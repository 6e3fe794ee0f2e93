// The fire wall: made from its resource, dormant at x = -10 after a restart, woken and pulled
// forward by new fires, chasing its goal on a spring at the camera's height, ending the round
// when the flame falls behind it, and its burning sound (distance, pause, going out).
#include "fire/fire_wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "player/player.h"
#include "world/game_camera.h"

namespace ember {
namespace {

constexpr int kFlammableLayer = 9;
constexpr float kCameraY = 2.5f;

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A round controller, the game camera (with nothing to follow, so it stays put), the fire grid
// that makes the wall, and a registered looping "Burning"; one frame has run the first restart.
class FireWallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sounds::Clear();
    engine.SetInputSource(&input);
    session.SetState(GameState::Uninitialized);
    burning = MakeSound("Burning");
    Sounds::AddSources({burning});

    level = GameObject::Create("Level")->AddComponent<Level>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, kCameraY, -10});
    cam->AddComponent<Camera>();
    gameCamera = cam->AddComponent<GameCamera>();

    GameObject* go = GameObject::Create("FireSystem");
    go->SetActive(false);
    grid = go->AddComponent<FireSystem>();
    grid->layerMask = 1 << kFlammableLayer;
    go->SetActive(true);

    wall = FireWall::Instance();
    ASSERT_NE(wall, nullptr);
    body = wall->Body();
    ASSERT_NE(body, nullptr);
    engine.RunFrames(1);
  }
  void TearDown() override {
    session.SetState(GameState::Uninitialized);
    Sounds::Clear();
  }

  AudioSource* MakeSound(const char* name) {
    AudioClip* clip = audio->AddClip(name, std::vector<float>(2000, 0.1f), 1, 1000);
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    return s;
  }
  // A kinematic flame standing at (x, 0), built before it wakes like a scene builds it.
  Player* MakeFlame(float x) {
    GameObject* go = GameObject::Create("Player");
    go->SetActive(false);
    go->tag = "Player";
    go->transform().SetPosition({x, 0});
    auto* flameBody = go->AddComponent<Rigidbody2D>();
    flameBody->SetGravityScale(0);
    auto* flame = go->AddComponent<Player>();
    flame->body = flameBody;
    go->SetActive(true);
    return flame;
  }
  void MoveCamera(float x) { gameCamera->transform().SetPosition({x, kCameraY, -10}); }
  // Wakes the wall with a fire far behind it: burning, the goal where it stands.
  void Ignite() { wall->StartFire({-50, 0}); }

  LogCapture log;
  Engine engine;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
  ScriptedInput input;
  GameSession& session = GameSession::Instance();
  AudioSource* burning = nullptr;
  Level* level = nullptr;
  GameCamera* gameCamera = nullptr;
  FireSystem* grid = nullptr;
  FireWall* wall = nullptr;
  Rigidbody2D* body = nullptr;
};

// ---- the resource and the dormant wall ---------------------------------------------------

TEST_F(FireWallTest, TheWallIsMadeOnceFromItsResource) {
  EXPECT_EQ(FireWall::Instance(), wall);
  EXPECT_EQ(engine.FindObjectsOfType<FireWall>().size(), 1u);
  // The game's tuning: the goal advances at the room's speed less 4, and the wall follows it
  // closer than the component's defaults would (damping 50 rather than 80).
  EXPECT_EQ(wall->SpeedOffsetToSectionSpeed, -4);
  EXPECT_EQ(wall->Damp, 50);
  EXPECT_EQ(wall->Accelleration, 100);
  EXPECT_TRUE(body->isKinematic());
  auto* area = wall->gameObject()->GetComponent<BoxCollider2D>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isTrigger());

  // The picture stands floor to ceiling with its right edge at the body.
  Transform* visual = wall->transform().Find("Visual");
  ASSERT_NE(visual, nullptr);
  auto* renderer = visual->gameObject()->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(renderer && renderer->sprite);
  Vector2 size = renderer->sprite->worldSize();
  EXPECT_NEAR(size.y, 9, 0.5f);
  EXPECT_NEAR(visual->position().x + size.x / 2, wall->transform().position().x, 1e-3f);
  auto* light = wall->gameObject()->GetComponentInChildren<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_GE(light->range, 10);
}

TEST_F(FireWallTest, AfterARestartItWaitsAtMinusTenAtTheCameraHeight) {
  EXPECT_EQ(Count(log.lines(), "OnRestart"), 1);
  EXPECT_EQ(body->position(), (Vector2{-10, kCameraY}));
  EXPECT_EQ(wall->Spring().current, -10);
  EXPECT_EQ(wall->Spring().target, -10);
  EXPECT_EQ(wall->Spring().velocity, 0);
  EXPECT_FALSE(wall->IsOnFire());

  // Dormant it stays put in play, also past the restart's second stage.
  session.SetState(GameState::Playing);
  engine.RunFor(1);
  EXPECT_EQ(body->position(), (Vector2{-10, kCameraY}));
  EXPECT_EQ(wall->Goal(), -10);
}

// ---- ignition and the goal ---------------------------------------------------------------

TEST_F(FireWallTest, NewFiresPullTheGoalToOneUnitBehindThemButNeverBack) {
  struct Case {
    float fireX;
    float goal;
  };
  for (Case c : {Case{-20, -10}, Case{-9.5f, -10}, Case{5, 4}, Case{3, 4}, Case{8.25f, 7.25f}}) {
    wall->StartFire({c.fireX, 7});
    EXPECT_TRUE(wall->IsOnFire());
    EXPECT_EQ(wall->Goal(), c.goal) << c.fireX;
  }
}

TEST_F(FireWallTest, TheFirstBurningTileWakesTheWallAndItsSound) {
  GameObject* floor = GameObject::Create("Floor");
  floor->layer = kFlammableLayer;
  floor->transform().SetPosition({12, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  ASSERT_TRUE(grid->SpawnFire(Vector3(12, 0)));
  EXPECT_TRUE(wall->IsOnFire());
  EXPECT_EQ(wall->Goal(), 11);
  ASSERT_EQ(wall->BurningSound(), burning);
  EXPECT_TRUE(burning->loop);
  EXPECT_EQ(burning->volume, 0);
  EXPECT_TRUE(burning->isPlaying());
}

TEST_F(FireWallTest, WithoutABurningSoundTheWallStillBurnsAndMoves) {
  Sounds::Clear();
  session.SetState(GameState::Playing);
  wall->StartFire({20, 0});
  EXPECT_EQ(Count(log.lines(LogLevel::Warning), "Could not find sound: Burning"), 1);
  engine.RunFor(0.5);
  EXPECT_TRUE(wall->IsOnFire());
  EXPECT_GT(body->position().x, -10);
}

// ---- chasing -----------------------------------------------------------------------------

TEST_F(FireWallTest, TheWallSpringsAfterItsGoalWhichAdvancesAtTheSectionSpeed) {
  // The speed scale comes from the distance ramp: a flame held at x = 100, far ahead of the
  // wall, with the ramp starting at 0. The section speed already carries the scale, and the
  // goal's advance is scaled once more.
  struct Case {
    float rampPer100Units;
    float goalPerSecond;
  };
  Player* flame = MakeFlame(100);
  auto holdTheFlame = [flame] {
    flame->body->SetPosition({100, 0});
    flame->body->SetVelocity({0, 0});
  };
  for (Case c : {Case{0, 6 - 2}, Case{0.5f, (6 * 1.5f - 2) * 1.5f}}) {
    SCOPED_TRACE(testing::Message() << "speed scale " << 1 + c.rampPer100Units);
    session.SetState(GameState::WaitingToPlay);
    wall->OnRestart();
    wall->SpeedOffsetToSectionSpeed = -2;
    wall->Damp = 80;  // the component's own default, whatever the game's resource tunes
    level->RampupStartsAtPosition = 0;
    level->RampupPer100Units = c.rampPer100Units;
    session.SetState(GameState::Playing);
    holdTheFlame();
    ASSERT_FLOAT_EQ(level->SpeedScale(), 1 + c.rampPer100Units);
    wall->StartFire({12, 0});  // goal 11
    float lastX = body->position().x;
    for (int step = 0; step < 250; ++step) {
      engine.RunFrames(1);
      holdTheFlame();
      const float x = body->position().x;
      ASSERT_GE(x, lastX) << step;
      ASSERT_LT(x, wall->Goal()) << step;
      EXPECT_EQ(body->position().y, kCameraY);
      lastX = x;
    }
    EXPECT_NEAR(wall->Goal(), 11 + c.goalPerSecond * 5, 5e-3f);
    // Behind a goal moving at r, the spring holds the wall where per 1 ms step the spring adds
    // what the damping takes: r * damp / (stiffness * (1 - damp * 0.001)). At stiffness 100 and
    // damping 80 that is 3.5 units behind a goal moving at 4 units a second.
    auto lag = [&c](float damp) { return c.goalPerSecond * damp / (100 * (1 - damp * 0.001f)); };
    EXPECT_NEAR(wall->Goal() - body->position().x, lag(80), 0.15f);

    wall->Damp = 40;  // less damping: it closes in
    for (int step = 0; step < 150; ++step) {
      engine.RunFrames(1);
      holdTheFlame();
    }
    EXPECT_NEAR(wall->Goal() - body->position().x, lag(40), 0.15f);
  }
}

TEST_F(FireWallTest, TheWallRidesAtTheGameCamerasHeight) {
  session.SetState(GameState::Playing);
  Ignite();
  gameCamera->transform().SetPosition({0, -3, -10});
  engine.RunFrames(1);
  EXPECT_EQ(body->position().y, -3);
  level->Restart();
  EXPECT_EQ(body->position(), (Vector2{-10, -3}));
}

// ---- the states it runs in ---------------------------------------------------------------

TEST_F(FireWallTest, OnlyPlayingAndTheResultStatesMoveIt) {
  struct Case {
    GameState state;
    bool moves;
  };
  for (Case c : {Case{GameState::WaitingToPlay, false}, Case{GameState::MainMenu, false},
                 Case{GameState::Cutscene, false}, Case{GameState::CutsceneIntro, false},
                 Case{GameState::Playing, true}, Case{GameState::Result, true},
                 Case{GameState::ResultBurning, true}}) {
    wall->OnRestart();
    session.SetState(c.state);
    wall->StartFire({10, 0});
    engine.RunFor(0.2);
    EXPECT_EQ(body->position().x > -10, c.moves) << static_cast<int>(c.state);
    // Outside those states not even a stopped grid puts it out.
    grid->SetRunning(false);
    engine.RunFrames(1);
    EXPECT_EQ(wall->IsOnFire(), !c.moves) << static_cast<int>(c.state);
    grid->SetRunning(true);
  }
}

TEST_F(FireWallTest, InTheResultItBurnsOnUntilTheGridStopsThenFadesOut) {
  session.SetState(GameState::Playing);
  wall->StartFire({10, 0});
  engine.RunFor(0.5);
  session.SetState(GameState::Result);
  const float x = body->position().x;
  engine.RunFor(1);
  EXPECT_GT(body->position().x, x);
  EXPECT_TRUE(burning->isPlaying());
  EXPECT_GT(burning->volume, 0);

  grid->SetRunning(false);
  engine.RunFrames(1);
  EXPECT_FALSE(wall->IsOnFire());
  const float stoppedAt = body->position().x;
  engine.RunFor(0.4);
  EXPECT_TRUE(burning->isPlaying());  // still fading
  engine.RunFor(0.2);
  EXPECT_FALSE(burning->isPlaying());
  EXPECT_EQ(burning->volume, 0);
  EXPECT_EQ(body->position().x, stoppedAt);
}

// ---- catching the flame ------------------------------------------------------------------

TEST_F(FireWallTest, AFlameBehindTheWallLosesTheRoundOnlyWhilePlayingAndNotInvincible) {
  // The wall waits at -10; a fire far behind leaves its goal there, a fire far ahead makes it
  // leap forward about half a unit in its first step.
  constexpr float kStays = -50;
  constexpr float kLeaps = 20;
  struct Case {
    const char* name;
    GameState state;
    float flameX;
    float fireX;
    bool invincible;
    int lostAtStep;  // 0: not lost in the two steps
  };
  Player* flame = MakeFlame(0);
  int finishes = 0;
  Subscription counting = level->OnFinish.Subscribe([&finishes] { ++finishes; });
  for (Case c : {Case{"behind", GameState::Playing, -10.5f, kStays, false, 1},
                 Case{"ahead", GameState::Playing, -9.5f, kStays, false, 0},
                 // Judged where the wall stood before the step's move: ahead of it then, the
                 // flame is caught one step later.
                 Case{"overtaken in the step", GameState::Playing, -9.8f, kLeaps, false, 2},
                 Case{"invincible", GameState::Playing, -10.5f, kStays, true, 0},
                 Case{"result", GameState::Result, -10.5f, kStays, false, 0}}) {
    session.SetState(GameState::WaitingToPlay);
    wall->OnRestart();
    wall->StartFire({c.fireX, 0});
    level->Invincible = c.invincible;
    session.SetState(GameState::Playing);
    flame->body->SetPosition({c.flameX, 0});
    session.SetState(c.state);
    finishes = 0;
    int lostAt = 0;
    for (int step = 1; step <= 2 && lostAt == 0; ++step) {
      engine.RunFrames(1);
      if (finishes > 0) lostAt = step;
      if (step == 1 && c.fireX == kLeaps) {
        ASSERT_GT(body->position().x, c.flameX) << c.name << ": the wall did not pass the flame";
      }
    }
    EXPECT_EQ(lostAt, c.lostAtStep) << c.name;
    EXPECT_EQ(finishes, c.lostAtStep > 0 ? 1 : 0) << c.name;
    EXPECT_EQ(session.state(), c.lostAtStep > 0 ? GameState::Result : c.state) << c.name;
    if (c.lostAtStep > 0) {
      EXPECT_FALSE(level->LastRoundSucceeded()) << c.name;
    }
  }
}

// ---- the burning sound -------------------------------------------------------------------

TEST_F(FireWallTest, TheSoundIsLoudAndCentredNearTheCameraAndQuietAndToTheSideFarAway) {
  struct Case {
    float d;
    float volume;
    float pan;
  };
  for (Case c : {Case{0, 1, 0}, Case{5, 1, 0.125f}, Case{-5, 1, -0.125f},
                 Case{12.5f, 0.9f * 0.125f + 0.1f, 0.3125f}, Case{20, 0.1f, 0.5f},
                 Case{-20, 0.1f, -0.5f}, Case{-25, 0.1f, -0.5f}, Case{40, 0.1f, 0.5f}}) {
    EXPECT_FLOAT_EQ(FireWall::VolumeAt(c.d), c.volume) << c.d;
    EXPECT_FLOAT_EQ(FireWall::PanAt(c.d), c.pan) << c.d;
  }

  // The same through the wall: it stands at -10.
  session.SetState(GameState::Playing);
  Ignite();
  MoveCamera(-8);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(burning->volume, 1);
  EXPECT_FLOAT_EQ(burning->panStereo, -0.05f);
  MoveCamera(15);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(burning->volume, 0.1f);
  EXPECT_FLOAT_EQ(burning->panStereo, -0.5f);

  // A wall leaping after a fire far ahead sounds from where this step moves it, not from
  // where it stood: half a unit matters 12 units from the camera.
  wall->OnRestart();
  engine.RunFor(0.6);  // the fade-out of going out has ended
  wall->StartFire({20, 0});
  MoveCamera(2.5f);
  engine.RunFrames(1);
  const float d = body->position().x - 2.5f;
  ASSERT_GT(body->position().x, -9.8f);
  EXPECT_FLOAT_EQ(burning->volume, FireWall::VolumeAt(d));
  EXPECT_FLOAT_EQ(burning->panStereo, FireWall::PanAt(d));
}

TEST_F(FireWallTest, APauseFadesTheSoundOutAndResumingStartsItAgain) {
  session.SetState(GameState::Playing);
  MoveCamera(-10);
  Ignite();
  engine.RunFrames(2);
  ASSERT_TRUE(burning->isPlaying());
  ASSERT_FLOAT_EQ(burning->volume, 1);

  const float x = body->position().x;
  Time::SetTimeScale(0);
  engine.RunFor(0.26);  // real time goes on
  EXPECT_NEAR(burning->volume, 0.5f, 0.05f);
  EXPECT_EQ(body->position().x, x);
  engine.RunFor(0.3);
  EXPECT_FALSE(burning->isPlaying());
  EXPECT_TRUE(wall->IsOnFire());

  Time::SetTimeScale(1);
  engine.RunFrames(1);
  EXPECT_TRUE(burning->isPlaying());
  EXPECT_FLOAT_EQ(burning->volume, 1);
}

TEST_F(FireWallTest, CatchingFireAgainWhileTheSoundFadesOutKeepsItPlaying) {
  session.SetState(GameState::Playing);
  MoveCamera(-10);
  Ignite();
  engine.RunFrames(2);
  grid->SetRunning(false);
  engine.RunFrames(1);  // goes out: a half-second fade to silence
  grid->SetRunning(true);
  engine.RunFor(0.2);
  Ignite();
  engine.RunFor(1);
  EXPECT_TRUE(burning->isPlaying());
  EXPECT_FLOAT_EQ(burning->volume, 1);
}

// ---- restart -----------------------------------------------------------------------------

TEST_F(FireWallTest, ARestartPutsItOutAndBackAtMinusTen) {
  session.SetState(GameState::Playing);
  wall->StartFire({30, 0});
  engine.RunFor(1);
  ASSERT_GT(body->position().x, -5);
  log.clear();

  level->Restart();
  EXPECT_EQ(Count(log.lines(), "OnRestart"), 1);
  EXPECT_FALSE(wall->IsOnFire());
  EXPECT_EQ(body->position(), (Vector2{-10, kCameraY}));
  EXPECT_EQ(wall->Spring().current, -10);
  EXPECT_EQ(wall->Goal(), -10);
  EXPECT_EQ(wall->Spring().velocity, 0);
  engine.RunFor(0.6);  // the second stage of the restart does not move it
  EXPECT_EQ(body->position(), (Vector2{-10, kCameraY}));
  EXPECT_FALSE(burning->isPlaying());
}

TEST_F(FireWallTest, DestroyingTheWallUnsubscribesItAndFreesTheSlot) {
  const std::size_t listeners = level->OnRestart.ListenerCount();
  Destroy(wall->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(level->OnRestart.ListenerCount(), listeners - 1);
  // The next one asked for is made afresh.
  FireWall* again = FireWall::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Body()->position(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace ember
