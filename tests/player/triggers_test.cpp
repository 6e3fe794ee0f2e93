// What the flame flies into: pushing areas that throw it, pickups that flee from the camera and
// are counted when caught, and the finish line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flame_fixture.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "player/area_force.h"
#include "player/pickup.h"
#include "player/trigger_finish.h"

namespace ember {
namespace {

using player_test::FlameFixture;

// Areas, pickups and the finish line tell who enters by its tag, so most tests send a plain ball
// tagged "Player", or "Untagged" for a stranger. A real flame is made just where its own reaction
// or state matters.
class TriggersTest : public FlameFixture {
 protected:
  // A trigger box of `size` centred at `at`.
  GameObject* MakeTrigger(const char* name, Vector2 at, Vector2 size = {1, 1}) {
    // The behaviour under test is added by the caller afterwards, so it wakes with its collider
    // and position in place. A Pickup records that position as its start.
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
  }

  // A weightless ball of mass 1 flying right at 1 unit per second.
  Rigidbody2D* MakeBall(const char* tag, Vector2 at) {
    GameObject* go = GameObject::Create("Ball");
    go->tag = tag;
    go->transform().SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    return rb;
  }

  Camera* MakeCamera(float x) {
    GameObject* go = GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition({x, 0});
    return go->AddComponent<Camera>();
  }
};

// ---- pushing areas -----------------------------------------------------------------------

TEST_F(TriggersTest, APushingAreaThrowsOnceAlongItsTurnedDirectionWhateverItsScale) {
  // The impulse is (0, 2) turned by the area's rotation and multiplied by Force. At -90 degrees
  // with Force 2.5, (0, 2) turns to (2, 0) and becomes (5, 0). Scales 3 and 0.5 must leave the
  // length unchanged.
  struct Case {
    float rotation;
    float scale;
    float force;
    Vector2 impulse;
  };
  for (Case c : {Case{0, 1, 1, {0, 2}}, Case{90, 1, 1, {-2, 0}}, Case{90, 3, 1, {-2, 0}},
                 Case{-90, 1, 2.5f, {5, 0}}, Case{180, 0.5f, 1, {0, -2}}}) {
    GameObject* area = MakeTrigger("Area", {0, 0});
    area->transform().SetRotation(c.rotation);
    area->transform().SetLocalScale({c.scale, c.scale, 1});
    area->AddComponent<AreaForce>()->Force = c.force;
    // From x = -3 at speed 1, a ball of radius 0.25 touches the unscaled area's edge at -0.5 after
    // 2.25 seconds, well within the 300 frames below.
    Rigidbody2D* ball = MakeBall("Player", {-3, 0});
    // Until it enters the area only its own velocity moves it.
    for (int i = 0; i < 300 && ball->velocity() == Vector2{1, 0}; ++i) engine.RunFrames(1);
    Vector2 after = ball->velocity();
    // The impulse is added to the ball's own speed: 1 - 2 = -1 for the area turned by 90 degrees.
    // No case has a zero impulse, so a ball that missed the area fails here.
    EXPECT_NEAR(after.x, 1 + c.impulse.x, 1e-3f) << c.rotation << " " << c.scale;
    EXPECT_NEAR(after.y, c.impulse.y, 1e-3f) << c.rotation << " " << c.scale;
    // Staying inside pushes no more.
    engine.RunFrames(5);
    EXPECT_NEAR(ball->velocity().x, after.x, 1e-4f);
    EXPECT_NEAR(ball->velocity().y, after.y, 1e-4f);
    Destroy(area);
    Destroy(ball->gameObject());
    // Lets both destructions happen before the next case, whose ball would otherwise meet the old
    // area at the same place.
    engine.RunFrames(1);
  }
}

TEST_F(TriggersTest, APushedFlameLaughsAndTheBoostSounds) {
  MakeFlame({0, 0});
  Settle();
  StartPlaying();
  MakeTrigger("Area", {1.5f, 0})->AddComponent<AreaForce>();
  body->SetVelocity({2, 0});
  // Stops in the frame in which the sound is first heard, before it could end; the limit of 50
  // frames keeps a missing push from looping forever.
  for (int i = 0; i < 50 && Playing({"Boost"}).empty(); ++i) engine.RunFrames(1);
  EXPECT_EQ(Playing({"Boost"}).size(), 1u);
  EXPECT_EQ(Playing(Player::SfxLaugh).size(), 1u);
  // Slightly below the full impulse of 2, because the flame's own vertical forces act as well.
  EXPECT_GT(body->velocity().y, 1.9f);
}

TEST_F(TriggersTest, APushingAreaIgnoresOthersAndBodilessColliders) {
  AreaForce* area = MakeTrigger("Area", {0, 0})->AddComponent<AreaForce>();
  Rigidbody2D* stranger = MakeBall("Untagged", {-2, 0});
  // In 3 seconds the ball goes from -2 to 1 and so passes right through the area; its velocity
  // must come out exactly as it went in.
  engine.RunFor(3);
  EXPECT_EQ(stranger->velocity(), (Vector2{1, 0}));
  EXPECT_TRUE(Playing({"Boost"}).empty());

  // A tagged collider of no body (the physics sends that only to a moving area).
  GameObject* loose = GameObject::Create("Loose");
  loose->tag = "Player";
  auto* collider = loose->AddComponent<CircleCollider2D>();
  // Called directly because no moving body is involved. The tag matches but there is no body to
  // push, so the call must return without a push or a sound.
  area->OnTriggerEnter2D(*collider);
  engine.RunFrames(1);
  EXPECT_TRUE(Playing({"Boost"}).empty());
}

// ---- pickups -----------------------------------------------------------------------------

TEST_F(TriggersTest, APickupWaitsUntilTheCameraComesWithinTwoUnits) {
  Camera* camera = MakeCamera(0);
  Pickup* pickup = MakeTrigger("Pickup", {10, 1})->AddComponent<Pickup>();
  for (float cameraX : {0.f, 5.f, 7.9f}) {
    camera->transform().SetPosition({cameraX, 0});
    engine.RunFor(0.5);
    EXPECT_FALSE(pickup->IsMoving()) << cameraX;
    EXPECT_EQ(pickup->transform().position(), (Vector3{10, 1, 0})) << cameraX;
  }
  camera->transform().SetPosition({8.1f, 0});
  engine.RunFrames(1);
  EXPECT_TRUE(pickup->IsMoving());
  EXPECT_EQ(pickup->transform().position(), (Vector3{10, 1, 0}));  // it moves from the next step
  EXPECT_EQ(pickup->AwakePosition(), (Vector3{10, 1, 0}));
}

// It flees at Speed while its height follows awakePosition y - VerticalDistance sin(t ...).
TEST_F(TriggersTest, AFleeingPickupRunsRightAndDipsFirst) {
  // The camera is already 10 units past the pickup, which starts it just as well: the condition is
  // one-sided, camera x beyond pickup x - 2.
  MakeCamera(20);
  Pickup* pickup = MakeTrigger("Pickup", {10, 1})->AddComponent<Pickup>();
  pickup->VerticalSpeed = 2;
  engine.RunFrames(1);
  ASSERT_TRUE(pickup->IsMoving());
  // The sine runs from the moment the pickup started, not from the start of the engine.
  const float start = pickup->TimeStartMove();
  float previousX = 10;
  for (int step = 0; step < 60; ++step) {
    engine.RunFrames(1);
    Vector3 p = pickup->transform().position();
    EXPECT_NEAR(p.x - previousX, 5 * Time::fixedDeltaTime(), 1e-4f);
    // The 3 is the default VerticalDistance and the 2 is the VerticalSpeed set above. Because the
    // sine is subtracted, the pickup first sinks, down to 1 - 3 = -2 at its lowest.
    EXPECT_NEAR(p.y, 1 - 3 * std::sin((Time::time() - start) * 2), 1e-3f);
    previousX = p.x;
  }
  EXPECT_LT(pickup->transform().position().y, 1);
}

TEST_F(TriggersTest, ACaughtPickupCountsOnceAndARestartPutsItBackWaiting) {
  MakeCamera(0);
  GameObject* go = MakeTrigger("Pickup", {1, 0});
  Pickup* pickup = go->AddComponent<Pickup>();
  engine.RunFor(0.3);
  // The catch has to hit a pickup that has already left its place, otherwise the return to (1, 0)
  // after the restart would show nothing.
  ASSERT_TRUE(pickup->IsMoving());
  // A body with two tagged colliders put onto the fleeing pickup: both enter in the same step.
  Rigidbody2D* ball = MakeBall("Player", {-20, 0});
  // Stopped and parked far away while it is put together, so that neither collider touches the
  // pickup early.
  ball->SetVelocity({0, 0});
  GameObject* part = GameObject::Create("Part");
  part->tag = "Player";
  // As a child of the ball, the part has its collider on the ball's body, so one move brings two
  // enter events.
  part->transform().SetParent(&ball->transform(), false);
  part->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  ball->SetPosition(pickup->transform().position());
  engine.RunFrames(1);
  EXPECT_FALSE(go->activeSelf());
  // The first event switches the pickup off and counts it; the second must find it already caught.
  // Counting per event would give 2.
  EXPECT_EQ(level->PickupCount(), 1);
  engine.RunFor(1);
  EXPECT_EQ(level->PickupCount(), 1);

  level->Restart();
  EXPECT_TRUE(go->activeSelf());
  // The camera is still close enough to start it, but no frame has run since the restart, so it
  // waits at its first position.
  EXPECT_FALSE(pickup->IsMoving());
  EXPECT_EQ(go->transform().position(), (Vector3{1, 0, 0}));
  EXPECT_EQ(level->PickupCount(), 0);
}

TEST_F(TriggersTest, APickupIgnoresOthers) {
  // Far to the left, so the pickup stays at its place and the ball really passes through it.
  MakeCamera(-50);
  GameObject* go = MakeTrigger("Pickup", {0, 0});
  go->AddComponent<Pickup>();
  MakeBall("Untagged", {-2, 0});
  engine.RunFor(3);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(level->PickupCount(), 0);
}

TEST_F(TriggersTest, APickupUnsubscribesWhenDestroyedAndSkipsAGoneRoundController) {
  Pickup* pickup = MakeTrigger("Pickup", {0, 0})->AddComponent<Pickup>();
  engine.RunFrames(1);
  // No flame is made in this test, so the pickup is the single listener.
  ASSERT_EQ(level->OnRestart.ListenerCount(), 1u);
  Destroy(pickup->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(level->OnRestart.ListenerCount(), 0u);

  MakeTrigger("Pickup", {0, 0})->AddComponent<Pickup>();
  engine.RunFrames(1);
  Destroy(level->gameObject());
  engine.RunFrames(1);
  EXPECT_FALSE(Level::Instance);
  // The pickup goes with the engine at the end of the test, with nothing to unsubscribe from.
}

// ---- finish line -------------------------------------------------------------------------

TEST_F(TriggersTest, TheFinishLineWinsTheRoundCalmAngryOrBoosting) {
  struct Case {
    const char* name;
    bool angry;
    bool boosting;
  };
  for (Case c :
       {Case{"calm", false, false}, Case{"angry", true, false}, Case{"boosting", false, true}}) {
    MakeFlame({0, 0});
    Settle();
    // Set before the round starts, so that in the boosting case the boost begins with it; the
    // other cases leave the key up.
    input.SetKey(KeyCode::RightArrow, c.boosting);
    StartPlaying();
    ASSERT_EQ(flame->IsBoosting(), c.boosting) << c.name;
    // For the angry case the flame is knocked as often as its own limit asks, 0.6 seconds apart;
    // the other cases skip the loop because c.angry is false.
    for (int knock = 0; c.angry && knock < flame->GetsAngryAfterHits; ++knock) {
      engine.RunFor(0.6);
      Collision2D collision;
      collision.contacts.push_back(ContactPoint2D{{0, 5}, {0, 1}, 0.5f, 0, 0});
      flame->OnCollisionEnter2D(collision);
    }
    ASSERT_EQ(flame->IsAngry(), c.angry) << c.name;
    // Created well ahead at x = 50 and later moved onto the flame, so the entry does not depend on
    // how far the flame has flown by then.
    GameObject* line = MakeTrigger("Finish", {50, 0}, {1, 20});
    line->AddComponent<TriggerFinish>();
    engine.RunFrames(1);
    line->transform().SetPosition(body->position());
    engine.RunFrames(2);
    EXPECT_EQ(session.state(), GameState::Result) << c.name;
    EXPECT_TRUE(level->LastRoundSucceeded()) << c.name;

    // A fresh flame for the next round.
    level->Restart();
    // A held boost key would carry over into the next case.
    input.ReleaseAll();
    Destroy(line);
    Destroy(flame->gameObject());
    // The old line and flame must be gone before the next MakeFlame, or two flames would share the
    // level and the old line could end the new round.
    engine.RunFrames(1);
  }
}

TEST_F(TriggersTest, TheFinishLineIgnoresOthers) {
  MakeTrigger("Finish", {0, 0})->AddComponent<TriggerFinish>();
  Settle();
  MakeBall("Untagged", {-2, 0});
  // The ball crosses the line within these 3 seconds and the round state must not change.
  engine.RunFor(3);
  EXPECT_EQ(session.state(), GameState::WaitingToPlay);
}

}  // namespace
}  // namespace ember
