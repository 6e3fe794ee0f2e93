// The round controller: the speed model, finishing and failing, the two-stage restart that puts
// loose bodies back, culling of fallen bodies, and the scene fix-ups.
#include "flow/level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/graphics/extrude_sprite.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "player/player.h"
#include "world/section.h"

namespace ember {
namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so each one gets its own engine, while the game
// session is a singleton that outlives them. SetUp puts the session and the sound registry into a
// known state, and the helpers then build just the objects a test needs. A Level does part of its
// work on creation and part in its first frame, so the order of MakeLevel, the other helpers and
// the first RunFrames call matters throughout.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sounds::Clear();
    engine.SetInputSource(&input);
    // The session keeps its state between tests. Starting from Uninitialized is what lets creating
    // a Level produce the logged change to WaitingToPlay.
    session.SetState(GameState::Uninitialized);
  }
  void TearDown() override {
    session.SetState(GameState::Uninitialized);
    Sounds::Clear();
  }

  Level* MakeLevel() { return GameObject::Create("Level")->AddComponent<Level>(); }

  // A flame at (x, 0) that floats (no gravity), built before it wakes like a scene builds it.
  Player* MakeFlame(float x) {
    GameObject* go = GameObject::Create("Player");
    // The object stays inactive while it is put together, so position, gravity and flame->body are
    // already set when the activation at the end wakes the Player.
    go->SetActive(false);
    go->transform().SetPosition({x, 0});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    auto* flame = go->AddComponent<Player>();
    flame->body = body;
    go->SetActive(true);
    return flame;
  }

  Camera* MakeCamera(float x) {
    GameObject* go = GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition({x, 0});
    return go->AddComponent<Camera>();
  }

  Rigidbody2D* MakeBody(std::string name, Vector2 position, float gravityScale = 1) {
    GameObject* go = GameObject::Create(std::move(name));
    go->transform().SetPosition(position);
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(gravityScale);
    return body;
  }

  Engine engine;
  ScriptedInput input;
  GameSession& session = GameSession::Instance();
};

// No frame is run here: the instance, the state change and its log line must all come from adding
// the component.
TEST_F(LevelTest, CreationSetsTheInstanceAndWaitingToPlay) {
  LogCapture log;
  Level* level = MakeLevel();
  EXPECT_EQ(Level::Instance.Get(), level);
  EXPECT_FALSE(level->Running());
  EXPECT_EQ(session.state(), GameState::WaitingToPlay);
  EXPECT_EQ(log.lines(), Lines{"Uninitialized > WaitingToPlay"});
}

TEST_F(LevelTest, DefaultsAreTheRoundsTuning) {
  Level* level = MakeLevel();
  EXPECT_EQ(level->SpeedSectionNormal, 6);
  EXPECT_EQ(level->SpeedSectionFast, 8);
  EXPECT_EQ(level->SpeedSectionSlow, 4);
  EXPECT_EQ(level->SpeedModifierAngry, 2);
  EXPECT_EQ(level->SpeedModifierWet, 2);
  EXPECT_EQ(level->SpeedScaleAt60Seconds, 3);
  EXPECT_EQ(level->RampupStartsAtPosition, 1000);
  EXPECT_EQ(level->RampupPer100Units, 1);
  EXPECT_FALSE(level->Invincible);
  EXPECT_EQ(level->DistanceTraveled, 0);
}

// ---- speed model -------------------------------------------------------------------------

struct SpeedCase {
  float roundSeconds;
  float flameX;
  SpeedZone zone;
  // Expected SpeedScale, which is the time factor plus the distance ramp.
  float scale;
  // Expected GetSpeed for the zone: its base speed (6 normal, 8 fast, 4 slow) times the scale.
  float speed;
};

class LevelSpeedTest : public LevelTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(LevelSpeedTest, ScaleGrowsWithRoundTimeAndDistance) {
  const SpeedCase& c = GetParam();
  Level* level = MakeLevel();
  MakeFlame(c.flameX);
  // The level's first frame triggers a Restart of its own, so that frame is spent before the round
  // starts.
  engine.RunFrames(1);
  level->StartRound();
  engine.RunFor(c.roundSeconds, 0.25);
  EXPECT_NEAR(level->roundTime(), c.roundSeconds, 1e-3f);
  EXPECT_NEAR(level->SpeedScale(), c.scale, 1e-4f);
  EXPECT_NEAR(level->GetSpeed(c.zone), c.speed, 1e-3f);
}

// The time factor climbs from 1 to 3 over 60 seconds and keeps that slope, giving 5 at 120 and 7
// at 180. The ramp adds 1 for each 100 units past x = 1000, and nothing at or before it. The last
// case uses both: 30 seconds give 2, 250 units past the start give 2.5, so the scale is 4.5 and
// the fast speed 8 * 4.5 = 36.
INSTANTIATE_TEST_SUITE_P(Cases, LevelSpeedTest,
                         ::testing::Values(SpeedCase{0, 0, SpeedZone::Normal, 1, 6},
                                           SpeedCase{0, 1000, SpeedZone::Fast, 1, 8},
                                           SpeedCase{0, 500, SpeedZone::Slow, 1, 4},
                                           SpeedCase{60, 0, SpeedZone::Normal, 3, 18},
                                           SpeedCase{120, 0, SpeedZone::Normal, 5, 30},
                                           SpeedCase{180, 0, SpeedZone::Slow, 7, 28},
                                           SpeedCase{0, 1100, SpeedZone::Normal, 2, 12},
                                           SpeedCase{30, 1250, SpeedZone::Fast, 4.5f, 36}));

TEST_F(LevelTest, OutsideARoundTheTimeFactorIsOne) {
  Level* level = MakeLevel();
  MakeFlame(0);
  engine.RunFrames(1);
  // Thirty seconds pass without StartRound. If they counted, the scale would be 2 instead of 1.
  engine.RunFor(30, 0.25);
  EXPECT_EQ(level->roundTime(), 0);
  EXPECT_FLOAT_EQ(level->SpeedScale(), 1);

  level->StartRound();
  engine.RunFor(60, 0.25);
  // After 60 seconds the normal speed would be 18. Finish resets the round time, which brings it
  // back to the base of 6.
  level->Finish(true);
  EXPECT_EQ(level->roundTime(), 0);
  EXPECT_FLOAT_EQ(level->GetSpeed(SpeedZone::Normal), 6);
}

TEST_F(LevelTest, WithoutAFlameTheDistanceRampAddsNothing) {
  Level* level = MakeLevel();
  EXPECT_FLOAT_EQ(level->SpeedScale(), 1);
}

// ---- finish, fail, restart ---------------------------------------------------------------

class LevelRoundTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // Finish is expected to fade in the sound registered from this object, so the source must be
    // in Sounds before a test ends the round.
    GameObject* go = GameObject::Create("GameOver");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    Sounds::AddSources({source});
    level = MakeLevel();
    engine.RunFor(1);  // past the restart's second stage
    // The state is set by hand because no flame or key press is there to begin play. Tests
    // therefore start in Playing, with a round that has run for about two seconds.
    session.SetState(GameState::Playing);
    level->StartRound();
    engine.RunFor(2);
  }
  Level* level = nullptr;
};

// The listener records the state and the running flag at the moment it is called. "Playing
// stopped" pins the order: the round has already ended, but the session has not yet moved to
// Result.
TEST_F(LevelRoundTest, FinishEndsTheRoundThenTellsListenersThenSetsResult) {
  std::vector<std::string> seen;
  Subscription finished = level->OnFinish.Subscribe([&] {
    seen.push_back(std::string(GameStateName(session.state())) +
                   (level->Running() ? " running" : " stopped"));
  });
  std::size_t fadersBefore = Sounds::FaderCount();
  LogCapture log;

  level->Finish(true);

  // The fixture has no result view, so Finish logs that and must still go on to change the state.
  EXPECT_EQ(log.lines(), (Lines{"Cannot find result view", "Playing > Result"}));
  EXPECT_EQ(seen, Lines{"Playing stopped"});
  EXPECT_EQ(Sounds::FaderCount(), fadersBefore + 1);  // "GameOver" fades in
  EXPECT_EQ(session.state(), GameState::Result);
  EXPECT_FALSE(level->Running());
  EXPECT_EQ(level->roundTime(), 0);
}

TEST_F(LevelRoundTest, FailedEndsTheRoundUnlessInvincible) {
  // An invincible level ignores Failed completely: no log line, no state change, and the round
  // time is kept. The same call ends the round once the flag is cleared.
  level->Invincible = true;
  {
    LogCapture log;
    level->Failed();
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_EQ(session.state(), GameState::Playing);
  EXPECT_TRUE(level->Running());
  EXPECT_NEAR(level->roundTime(), 2, 0.03f);

  level->Invincible = false;
  level->Failed();
  EXPECT_EQ(session.state(), GameState::Result);
  EXPECT_FALSE(level->Running());
}

// The checks inside the listener show that the state and the pickup count are reset before
// listeners are told. Finish has already stopped the round, and Restart does not start a new one,
// so Running stays false at the end.
TEST_F(LevelRoundTest, RestartLogsWaitsAndTellsListenersButKeepsRunning) {
  level->PickedUp(nullptr);
  level->PickedUp(nullptr);
  EXPECT_EQ(level->PickupCount(), 2);
  level->Finish(false);
  int told = 0;
  Subscription restarted = level->OnRestart.Subscribe([&] {
    ++told;
    EXPECT_EQ(session.state(), GameState::WaitingToPlay);
    EXPECT_EQ(level->PickupCount(), 0);
  });
  LogCapture log;

  level->Restart();

  EXPECT_EQ(log.lines(), (Lines{"********** Restart", "Result > WaitingToPlay"}));
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(level->Running());
}

TEST_F(LevelRoundTest, RestartClearsTheFireGridBeforeTellingListeners) {
  auto* fire = GameObject::Create("FireSystem")->AddComponent<FireSystem>();
  // The mask holds one bit per layer: 1 << 10 selects layer 10, the desk's layer.
  fire->layerMask = 1 << 10;
  GameObject* desk = GameObject::Create("Desk");
  desk->layer = 10;
  desk->AddComponent<BoxCollider2D>()->SetSize({4, 1});
  // No frame runs between creating the desk and spawning fire, so the new collider is synced to
  // physics by hand. The desk spans x = -2 to 2, which puts both spawn points on it.
  Physics2D::SyncTransforms();
  ASSERT_TRUE(fire->SpawnFire(Vector3{0, 0, 0}));
  ASSERT_TRUE(fire->SpawnFire(Vector3{1, 0, 0}));
  level->Finish(false);
  // Starting at -1 tells a listener that was never called apart from one that saw zero fires.
  int firesWhenTold = -1;
  Subscription restarted =
      level->OnRestart.Subscribe([&] { firesWhenTold = fire->GetFireCount(); });
  level->Restart();
  EXPECT_EQ(firesWhenTold, 0);
  EXPECT_EQ(fire->Grid().size(), 0u);
}

// In the previous test the fixture creates the level first. Here the fire system comes first, so
// the level has to find it in either creation order.
TEST_F(LevelTest, AFireGridMadeBeforeTheRoundControllerIsClearedToo) {
  auto* fire = GameObject::Create("FireSystem")->AddComponent<FireSystem>();
  fire->layerMask = 1 << 10;
  Level* level = MakeLevel();
  GameObject* desk = GameObject::Create("Desk");
  desk->layer = 10;
  desk->AddComponent<BoxCollider2D>()->SetSize({4, 1});
  // This frame uses up the level's own first Restart, which would otherwise come after the spawn
  // and clear the grid before the explicit call is tested.
  engine.RunFrames(1);
  ASSERT_TRUE(fire->SpawnFire(Vector3{0, 0, 0}));
  level->Restart();
  EXPECT_EQ(fire->Grid().size(), 0u);
}

// Of the four bodies only A and B are recorded, in creation order: Off is inactive and Driven is
// kinematic and never sleeps. The recorded two are put to sleep, while Driven keeps its sleep
// mode.
TEST_F(LevelTest, StartRecordsEveryActiveLooseBodyAsleepThenRestarts) {
  Rigidbody2D* a = MakeBody("A", {1, 2});
  Rigidbody2D* b = MakeBody("B", {3, 4});
  b->SetRotation(30);
  Rigidbody2D* off = MakeBody("Off", {5, 6});
  off->gameObject()->SetActive(false);
  // Bodies driven by their own code (the flame, the camera) are not loose.
  Rigidbody2D* driven = MakeBody("Driven", {7, 8});
  driven->SetIsKinematic(true);
  driven->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  Level* level = MakeLevel();
  int restarts = 0;
  Subscription restarted = level->OnRestart.Subscribe([&] { ++restarts; });
  // Capturing starts after MakeLevel, so the creation's state change is not in the log. The
  // session is already WaitingToPlay when the first frame restarts, hence no transition line
  // beside the restart line.
  LogCapture log;

  engine.RunFrames(1);

  ASSERT_EQ(level->recordedBodies().size(), 2u);
  EXPECT_EQ(level->recordedBodies()[0].rb.Get(), a);
  EXPECT_EQ(level->recordedBodies()[1].pos, (Vector2{3, 4}));
  EXPECT_FLOAT_EQ(level->recordedBodies()[1].rot, 30);
  for (Rigidbody2D* body : {a, b}) {
    EXPECT_EQ(body->sleepMode(), RigidbodySleepMode2D::StartAsleep);
    EXPECT_TRUE(body->IsSleeping());
  }
  EXPECT_EQ(driven->sleepMode(), RigidbodySleepMode2D::NeverSleep);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(log.lines(), Lines{"********** Restart"});
}

// A crate falls behind the camera, is switched off, and comes back at the next restart.
TEST_F(LevelTest, AFallenCrateIsBackInPlaceAndAsleepHalfASecondAfterARestart) {
  // The crate at x = 3 is 27 units behind this camera, well past the ten-unit limit. Only its not
  // falling keeps it active during the first second.
  MakeCamera(30);
  Rigidbody2D* crate = MakeBody("Crate", {3, 1});
  crate->gameObject()->AddComponent<BoxCollider2D>();
  crate->SetRotation(15);
  Level* level = MakeLevel();
  engine.RunFor(1);
  ASSERT_TRUE(crate->gameObject()->activeSelf());
  EXPECT_NEAR(crate->position().y, 1, 1e-4f);  // asleep: it did not fall

  // Once awake, the crate falls under gravity and is culled within three frames. The spin gives
  // the restart an angular velocity to clear.
  crate->WakeUp();
  crate->SetAngularVelocity(90);
  engine.RunFrames(3);
  ASSERT_FALSE(crate->gameObject()->activeSelf());

  level->Restart();
  // Restart does not bring the body back at once: it is still off after 0.4 seconds and back after
  // 0.6, on either side of the half-second delay.
  engine.RunFor(0.4);
  EXPECT_FALSE(crate->gameObject()->activeSelf());
  engine.RunFor(0.2);
  ASSERT_TRUE(crate->gameObject()->activeSelf());
  EXPECT_NEAR(crate->position().x, 3, 1e-4f);
  EXPECT_NEAR(crate->position().y, 1, 1e-4f);
  EXPECT_NEAR(crate->rotation(), 15, 1e-3f);
  EXPECT_EQ(crate->velocity(), Vector2::zero());
  EXPECT_EQ(crate->angularVelocity(), 0);
  EXPECT_TRUE(crate->IsSleeping());

  // The crate is still far behind the camera, so a further second shows that a restored body
  // sleeps in place and is not culled again.
  engine.RunFor(1);
  EXPECT_TRUE(crate->gameObject()->activeSelf());
  EXPECT_NEAR(crate->position().y, 1, 1e-4f);
}

// The destroyed body was recorded before the kept one, so the restore has to get past the dead
// entry to reach the second. Kept is moved to x = 2 first, so its return to 1 proves that it was
// restored.
TEST_F(LevelTest, ADestroyedRecordedBodyIsSkipped) {
  MakeCamera(30);
  Rigidbody2D* gone = MakeBody("Gone", {0, 0});
  Rigidbody2D* kept = MakeBody("Kept", {1, 0});
  Level* level = MakeLevel();
  engine.RunFor(1);
  Destroy(gone->gameObject());
  kept->transform().SetPosition({2, 0});
  engine.RunFrames(1);

  level->Restart();
  engine.RunFor(0.6);
  EXPECT_NEAR(kept->position().x, 1, 1e-4f);
}

// ---- culling -----------------------------------------------------------------------------

class LevelCullingTest : public LevelTest {
 protected:
  // `count` weightless bodies at x = 0, recorded and past the first restart, then all woken
  // and given vertical speed `vy`; the camera is at 100.
  void MakeBodies(int count, float vy) {
    // Bodies at x = 0 are 100 units behind the camera, so whether they are culled depends only on
    // their vertical speed and on when they are visited.
    MakeCamera(100);
    for (int i = 0; i < count; ++i)
      bodies.push_back(MakeBody("Body" + std::to_string(i), {0, 0}, 0));
    MakeLevel();
    // The second stage of the first restart puts recorded bodies back asleep without velocity. It
    // must be over before the bodies are woken and pushed, or it would undo the push.
    engine.RunFor(1);
    for (Rigidbody2D* body : bodies) {
      body->WakeUp();
      body->SetVelocity({0, vy});
    }
  }
  int CountOff() const {
    int off = 0;
    for (Rigidbody2D* body : bodies) off += body->gameObject()->activeSelf() ? 0 : 1;
    return off;
  }
  std::vector<Rigidbody2D*> bodies;
};

// Every body qualifies from the start, so the count shows how many were visited. Three frames
// allow 300 visits: 100, then 200, then the last 50 of 250. Wherever the cursor stands beforehand,
// the totals are the same, because it wraps around.
TEST_F(LevelCullingTest, VisitsAtMostAHundredBodiesPerFrameRoundRobin) {
  MakeBodies(250, -1);
  std::vector<int> offAfterFrame;
  for (int frame = 0; frame < 3; ++frame) {
    engine.RunFrames(1);
    offAfterFrame.push_back(CountOff());
  }
  EXPECT_EQ(offAfterFrame, (std::vector<int>{100, 200, 250}));
}

// Wakes the bodies and sets them falling in its first Update, which runs before the level's.
class Pusher : public Behaviour {
  EMBER_COMPONENT(Pusher)
  std::vector<Rigidbody2D*>* bodies = nullptr;
  void Update() override {
    // The pointer doubles as a one-shot flag: it is cleared after the push, so later frames leave
    // the velocities alone.
    if (!bodies) return;
    for (Rigidbody2D* body : *bodies) {
      body->WakeUp();
      body->SetVelocity({0, -1});
    }
    bodies = nullptr;
  }
};

TEST_F(LevelCullingTest, TheFirstBodyExaminedIsTheSecond) {
  MakeCamera(100);
  // Created before the level so that its Update comes first and the bodies already fall when the
  // level makes its first culling pass.
  Pusher* pusher = GameObject::Create("Pusher")->AddComponent<Pusher>();
  // One body more than a frame's quota of 100. The first pass covers indices 1 to 100 and leaves
  // body 0, which the wrapped cursor reaches in the next frame.
  for (int i = 0; i < 101; ++i) bodies.push_back(MakeBody("Body" + std::to_string(i), {0, 0}, 0));
  pusher->bodies = &bodies;
  MakeLevel();

  engine.RunFrames(1);
  EXPECT_TRUE(bodies[0]->gameObject()->activeSelf());
  EXPECT_FALSE(bodies[1]->gameObject()->activeSelf());
  EXPECT_FALSE(bodies[100]->gameObject()->activeSelf());
  engine.RunFrames(1);
  EXPECT_FALSE(bodies[0]->gameObject()->activeSelf());
}

// A slow downward drift of 0.01 does not count as falling, though the -1 used above does. Three
// bodies fit in one frame's quota, so each has been visited.
TEST_F(LevelCullingTest, ABodyThatIsNotFallingStays) {
  MakeBodies(3, -0.01f);
  engine.RunFrames(2);
  EXPECT_EQ(CountOff(), 0);
}

TEST_F(LevelCullingTest, ABodyLessThanTenUnitsBehindTheCameraStays) {
  MakeCamera(100);
  // At 90.5 the body is 9.5 units behind the camera. It falls at speed 5 and is the only body, so
  // distance alone spares it.
  Rigidbody2D* near = MakeBody("Near", {90.5f, 0}, 0);
  MakeLevel();
  engine.RunFor(1);
  near->WakeUp();
  near->SetVelocity({0, -5});
  engine.RunFrames(1);
  EXPECT_TRUE(near->gameObject()->activeSelf());
}

// ---- scene fix-ups -----------------------------------------------------------------------

TEST_F(LevelTest, NonBlockingAreasAreFoundOnTheirLayersOnly) {
  GameObject* area = GameObject::Create("Area");
  area->layer = 8;
  area->transform().SetPosition({10, 0});
  area->AddComponent<BoxCollider2D>()->SetSize({4, 4});
  GameObject* other = GameObject::Create("Other");
  other->layer = 9;
  other->transform().SetPosition({30, 0});
  other->AddComponent<BoxCollider2D>()->SetSize({4, 4});
  Level* level = MakeLevel();
  // The mask has only bit 8 set, so the collider on layer 9 is left out. The query at x = 30 hits
  // that collider's centre and must still be false.
  level->NonBlockingAreaLayer = 1 << 8;
  engine.RunFrames(1);

  EXPECT_TRUE(level->IsWithinNonblockingArea(11, 1, {1, 1}, 0));
  // The area ends at x = 12: a unit box at 12.6 reaches it only when turned by 45 degrees.
  EXPECT_FALSE(level->IsWithinNonblockingArea(12.6f, 0, {1, 1}, 0));
  // Unturned, the box reaches 0.5 to the left, to 12.1. Turned by 45 degrees it reaches half its
  // diagonal, about 0.707, to roughly 11.89, inside the area.
  EXPECT_TRUE(level->IsWithinNonblockingArea(12.6f, 0, {1, 1}, 45));
  EXPECT_FALSE(level->IsWithinNonblockingArea(20, 0, {1, 1}, 0));
  EXPECT_FALSE(level->IsWithinNonblockingArea(30, 0, {1, 1}, 0));
}

TEST_F(LevelTest, ShadowCastingSpritesGetAnExtrudedCasterInstead) {
  struct Case {
    const char* name;
    ShadowCastingMode mode;
    bool hasExtrusion;
    bool active;
  };
  // Only active sprites with mode On are logged and end up with an extrusion. Desk already has one
  // and must not get a second. Poster and Glass get none, yet their renderers are still set to
  // cast no shadow and to receive shadows.
  const Case cases[] = {{"Wall", ShadowCastingMode::On, false, true},
                        {"Desk", ShadowCastingMode::On, true, true},
                        {"Poster", ShadowCastingMode::Off, false, true},
                        {"Glass", ShadowCastingMode::TwoSided, false, true},
                        {"Stored", ShadowCastingMode::On, false, false}};
  std::vector<SpriteRenderer*> renderers;
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create(c.name);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->shadowCastingMode = c.mode;
    renderer->receiveShadows = false;
    if (c.hasExtrusion) go->AddComponent<ExtrudeSprite>();
    go->SetActive(c.active);
    renderers.push_back(renderer);
  }
  LogCapture log;

  // The fix-up runs while the level is being created, as no frame follows. The sprites must
  // therefore exist before this call.
  MakeLevel();

  EXPECT_EQ(log.lines(LogLevel::Info),
            (Lines{"Uninitialized > WaitingToPlay", "Shadows removed from sprite object Wall",
                   "Shadows removed from sprite object Desk"}));
  auto extrusions = [](SpriteRenderer* r) {
    return r->gameObject()->GetComponents<ExtrudeSprite>().size();
  };
  EXPECT_EQ(extrusions(renderers[0]), 1u);
  EXPECT_EQ(extrusions(renderers[1]), 1u);
  EXPECT_EQ(extrusions(renderers[2]), 0u);
  EXPECT_EQ(extrusions(renderers[3]), 0u);
  // Stops before index 4, the inactive object, which is checked separately below.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(renderers[i]->shadowCastingMode, ShadowCastingMode::Off) << cases[i].name;
    EXPECT_TRUE(renderers[i]->receiveShadows) << cases[i].name;
  }
  // Switched off objects are left as they are.
  EXPECT_EQ(renderers[4]->shadowCastingMode, ShadowCastingMode::On);
  EXPECT_EQ(extrusions(renderers[4]), 0u);
}

// The method is static and needs no Level. One renderer has no sprite and another has one that
// counts as missing. Both must end up with the same Sprite pointer, which shows a shared
// replacement, while the good sprite stays untouched.
TEST_F(LevelTest, MissingSpritesAreReportedAndReplacedWithOneLoad) {
  auto good = Sprite::Create("good", "sprites/good.svg", Rect{0, 0, 10, 10});
  auto lost = Sprite::Create("lost", "", Rect{0, 0, 10, 10});
  GameObject* a = GameObject::Create("NoSprite");
  a->AddComponent<SpriteRenderer>();
  GameObject* b = GameObject::Create("LostPicture");
  b->AddComponent<SpriteRenderer>()->sprite = lost.get();
  GameObject* c = GameObject::Create("Fine");
  c->AddComponent<SpriteRenderer>()->sprite = good.get();
  LogCapture log;

  Level::ReplaceMissingSprites();

  EXPECT_EQ(log.lines(LogLevel::Info),
            (Lines{"Missing sprite NoSprite", "Missing sprite LostPicture"}));
  Sprite* replacement = a->GetComponent<SpriteRenderer>()->sprite.Get();
  ASSERT_NE(replacement, nullptr);  // the game's "missing_sprite" resource
  EXPECT_TRUE(replacement->hasTexture());
  EXPECT_EQ(b->GetComponent<SpriteRenderer>()->sprite.Get(), replacement);
  EXPECT_EQ(c->GetComponent<SpriteRenderer>()->sprite.Get(), good.get());
}

}  // namespace
}  // namespace ember
