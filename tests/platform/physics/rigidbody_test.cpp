// Rigid bodies: falling, resting and sleeping, drag, forces and impulses, kinematic moves, body
// type changes at run time and the two-way sync with transforms.
#include "platform/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_support.h"

namespace ember {
namespace {

using namespace physics_test;

// The expected values below assume that one call of RunFrames(1) takes exactly one physics step of
// this many seconds, so 50 frames make one second. If the engine's step changes, this constant has
// to change with it.
constexpr float kStep = 0.02f;

TEST(RigidbodyTest, FallsUnderGravityStepByStep) {
  Engine engine;
  Rigidbody2D* rb = MakeBall("Ball", {0, 10});
  engine.RunFrames(10);
  // Semi-implicit Euler: v_n = n g dt, y_n = y0 + g dt^2 n (n + 1) / 2.
  const float g = -9.81f;
  EXPECT_NEAR(rb->velocity().y, 10 * g * kStep, 1e-4f);
  // The 55 is 10 * 11 / 2, which puts the ball at about 9.784. Moving by the old velocity before
  // updating it would give 45 and 9.823, far outside the tolerance, so the order of integration is
  // tested too.
  EXPECT_NEAR(rb->position().y, 10 + g * kStep * kStep * 55, 1e-4f);
  // The transform follows the body.
  EXPECT_NEAR(rb->transform().position().y, rb->position().y, 1e-6f);
  EXPECT_FLOAT_EQ(rb->position().x, 0);
}

TEST(RigidbodyTest, GravityScaleAndWorldGravity) {
  Engine engine;
  Physics2D::SetGravity({0, -20});
  Rigidbody2D* half = MakeBall("Half", {0, 10});
  half->SetGravityScale(0.5f);
  Rigidbody2D* none = MakeBall("None", {5, 10});
  none->SetGravityScale(0);
  engine.RunFrames(5);
  // World gravity -20 times scale 0.5 gives -10, so five steps of 0.02 s reach -1 m/s.
  EXPECT_NEAR(half->velocity().y, 5 * -10.0f * kStep, 1e-4f);
  EXPECT_FLOAT_EQ(none->velocity().y, 0);
  EXPECT_FLOAT_EQ(none->position().y, 10);
}

// The settings are reached through static functions, so values left by one engine could leak into
// the next test. The inner block ends the first engine before the second is made.
TEST(RigidbodyTest, SettingsStartFromDefaultsWithEveryEngine) {
  {
    Engine engine;
    Physics2D::SetGravity({0, 3});
    Physics2D::IgnoreLayerCollision(1, 2);
  }
  Engine engine;
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(1, 2));
}

TEST(RigidbodyTest, LandsOnGroundRestsAndFallsAsleep) {
  Engine engine;
  MakeGround(0);
  Rigidbody2D* box = MakeBox("Box", {0, 3});
  engine.RunFor(1.0);
  // Resting on the top face, within the solver's skin.
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(box->velocity().y, 0, 0.05f);
  // Falling 2.5 to the ground takes about 0.71 s, so after 1 s the box has lain there for less
  // than 0.3 s: at rest, but not long enough to sleep.
  EXPECT_FALSE(box->IsSleeping());
  engine.RunFor(2.0);
  EXPECT_TRUE(box->IsSleeping());
  EXPECT_EQ(PhysicsWorld::Get().awakeBodyCount(), 0);
}

TEST(RigidbodyTest, NeverSleepKeepsTheBodyAwake) {
  Engine engine;
  MakeGround(0);
  Rigidbody2D* box = MakeBox("Box", {0, 0.5f});
  box->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  // The same three seconds are enough for a box with the default sleep mode to fall asleep on the
  // ground.
  engine.RunFor(3.0);
  EXPECT_FALSE(box->IsSleeping());
}

TEST(RigidbodyTest, StartAsleepWaitsUntilWoken) {
  Engine engine;
  GameObject* go = MakeObject("Crate", {0, 5});
  auto* rb = go->AddComponent<Rigidbody2D>();
  // The mode is set while the object is switched off, so that switching it on is the start it
  // applies to.
  go->SetActive(false);
  rb->SetSleepMode(RigidbodySleepMode2D::StartAsleep);
  go->AddComponent<BoxCollider2D>();
  go->SetActive(true);
  EXPECT_TRUE(rb->IsSleeping());
  engine.RunFrames(10);
  // Nothing lies under the crate, so only its sleep holds it at 5 against gravity.
  EXPECT_FLOAT_EQ(rb->position().y, 5);
  rb->WakeUp();
  engine.RunFrames(10);
  EXPECT_LT(rb->position().y, 5);
}

TEST(RigidbodyTest, SleepStopsTheBodyWhereItIs) {
  Engine engine;
  Rigidbody2D* rb = MakeBall("Ball", {0, 5});
  engine.RunFrames(5);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  // Five steps of falling had brought it to about -0.98 m/s; Sleep has to drop that speed, not
  // just pause it.
  EXPECT_EQ(rb->velocity(), Vector2{});
  float y = rb->position().y;
  engine.RunFrames(20);
  EXPECT_FLOAT_EQ(rb->position().y, y);
}

TEST(RigidbodyTest, DragDampsVelocityLikeTheSolver) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* rb = MakeBall("Ball", {0, 0});
  rb->SetDrag(2);
  rb->SetVelocity({10, 0});
  engine.RunFrames(10);
  // v *= 1 / (1 + dt * drag) every step.
  float expected = 10 * std::pow(1.0f / (1 + kStep * 2), 10.0f);
  // Ten steps divide the speed by 1.04 each, giving about 6.756. Exact exponential decay would
  // give about 6.703, which the tolerance rejects.
  EXPECT_NEAR(rb->velocity().x, expected, 1e-4f);
  EXPECT_FLOAT_EQ(rb->drag(), 2);
}

TEST(RigidbodyTest, AngularDragAndDegrees) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* rb = MakeBox("Spinner", {0, 0});
  // With any angular drag the spin would fall below 90 degrees per second and the angle after one
  // second would come out short.
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity(90);
  engine.RunFrames(50);  // one second
  EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);
  EXPECT_NEAR(rb->rotation(), 90, 0.01f);
  EXPECT_NEAR(rb->transform().rotation(), 90, 0.01f);
}

struct ForceCase {
  const char* what;
  ForceMode2D mode;
  float mass;
  float expectedSpeed;  // after one step of applying (10, 0) once
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByMode) {
  const ForceCase& c = GetParam();
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* rb = MakeBox("Box", {0, 0});
  rb->SetMass(c.mass);
  rb->AddForce({10, 0}, c.mode);
  engine.RunFrames(1);
  EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << c.what;
  // A force lasts one step only.
  engine.RunFrames(1);
  // A force still acting would show as doubled speed here, 0.4 instead of 0.2 for the 1 kg case.
  EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << c.what;
}

// An impulse adds 10 / mass at once, so 4 kg gives 2.5. A force is also multiplied by the step: 10
// * 0.02 / 2 kg = 0.1, written as 5 * kStep.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"impulse, 1 kg", ForceMode2D::Impulse, 1, 10},
                      ForceCase{"impulse, 4 kg", ForceMode2D::Impulse, 4, 2.5f},
                      ForceCase{"force, 1 kg", ForceMode2D::Force, 1, 10 * kStep},
                      ForceCase{"force, 2 kg", ForceMode2D::Force, 2, 5 * kStep}));

TEST(RigidbodyTest, MassIsTheWholeBodysWhateverTheShapeSize) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* big = MakeBox("Big", {0, 0}, {4, 4});
  Rigidbody2D* small = MakeBox("Small", {10, 0}, {0.5f, 0.5f});
  // The areas are 16 and 0.25, so a mass derived from a shared density would differ 64 times. With
  // the mass set directly, both get 4 / 2 = 2 m/s.
  big->SetMass(2);
  small->SetMass(2);
  big->AddForce({4, 0}, ForceMode2D::Impulse);
  small->AddForce({4, 0}, ForceMode2D::Impulse);
  engine.RunFrames(1);
  EXPECT_NEAR(big->velocity().x, 2, 1e-4f);
  EXPECT_NEAR(small->velocity().x, 2, 1e-4f);
}

TEST(RigidbodyTest, KinematicIgnoresGravityAndMovesWhereTold) {
  Engine engine;
  Rigidbody2D* rb = MakeBox("Camera", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  engine.RunFrames(5);
  EXPECT_EQ(rb->position(), Vector2(0, 0));
  rb->MovePosition({3, 1});
  engine.RunFrames(1);
  EXPECT_EQ(rb->position(), Vector2(3, 1));
  EXPECT_EQ(Vector2(rb->transform().position()), Vector2(3, 1));
  // The move lasts one step: the body does not drift on.
  EXPECT_EQ(rb->velocity(), Vector2{});
  // Covering 3 units in one step amounts to 150 m/s, so even one step of leftover motion would be
  // plain to see.
  engine.RunFrames(3);
  EXPECT_EQ(rb->position(), Vector2(3, 1));
}

TEST(RigidbodyTest, KinematicMovePushesDynamicBodiesOnTheWay) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* pusher = MakeBox("Pusher", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  Rigidbody2D* crate = MakeBox("Crate", {1.5f, 0});
  // A move lasts one step, so a new target is given before every frame. The pusher's face starts
  // 0.5 short of the crate and ends at x = 2.5, so a crate pushed ahead of it ends with its centre
  // near 3.
  for (int i = 1; i <= 20; ++i) {
    pusher->MovePosition({0.1f * static_cast<float>(i), 0});
    engine.RunFrames(1);
  }
  EXPECT_GT(crate->position().x, 2.4f);
}

TEST(RigidbodyTest, BodyTypeChangesAtRunTime) {
  Engine engine;
  // The flame waits kinematic in the air and falls once it turns dynamic.
  Rigidbody2D* flame = MakeBall("Flame", {0, 5}, 0.5f, RigidbodyType2D::Kinematic);
  engine.RunFrames(10);
  EXPECT_FLOAT_EQ(flame->position().y, 5);
  flame->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_FALSE(flame->isKinematic());
  engine.RunFrames(10);
  // Ten steps of falling from rest cover about 0.216, which leaves the flame near 4.78.
  EXPECT_LT(flame->position().y, 4.9f);
  // Mass survives the round trip.
  flame->SetIsKinematic(true);
  flame->SetVelocity({});
  flame->SetIsKinematic(false);
  Physics2D::SetGravity({0, 0});
  flame->SetMass(2);
  flame->AddForce({2, 0}, ForceMode2D::Impulse);
  engine.RunFrames(1);
  EXPECT_NEAR(flame->velocity().x, 1, 1e-4f);
}

TEST(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
  Engine engine;
  MakeGround(0);
  Rigidbody2D* box = MakeBox("Box", {0, 0.5f});
  engine.RunFor(3.0);
  ASSERT_TRUE(box->IsSleeping());
  box->transform().SetPosition({5, 10, 2});
  // A pose set on the transform reaches the body in the next step, which also lets it fall a
  // little: x is still 5 but y is already below 10.
  engine.RunFrames(1);
  EXPECT_FALSE(box->IsSleeping());
  EXPECT_NEAR(box->position().x, 5, 1e-5f);
  EXPECT_LT(box->position().y, 10);
  EXPECT_FLOAT_EQ(box->transform().position().z, 2);  // depth is kept
}

TEST(RigidbodyTest, SetPositionAndRotationMoveBothAtOnce) {
  Engine engine;
  Rigidbody2D* rb = MakeBox("Crate", {0, 0});
  rb->SetPosition({4, 2});
  rb->SetRotation(30);
  rb->SetVelocity({});
  rb->Sleep();
  // No frame has run yet: setters on the body write the transform at once.
  EXPECT_EQ(Vector2(rb->transform().position()), Vector2(4, 2));
  EXPECT_NEAR(rb->transform().rotation(), 30, 1e-4f);
  engine.RunFrames(5);
  // Put back and asleep, it stays there (a restored crate).
  EXPECT_EQ(rb->position(), Vector2(4, 2));
  EXPECT_NEAR(rb->rotation(), 30, 1e-4f);
  EXPECT_TRUE(rb->IsSleeping());
}

TEST(RigidbodyTest, ARestoredCrateWaitsAsleepUntilSomethingHitsIt) {
  Engine engine;
  MakeGround(0);
  Rigidbody2D* crate = MakeBox("Crate", {0, 0.5f});
  engine.RunFor(3.0);
  Vector2 pos = crate->position();
  float rot = crate->rotation();
  crate->SetSleepMode(RigidbodySleepMode2D::StartAsleep);
  crate->Sleep();
  // Knocked over the edge, falling, switched off behind the camera.
  crate->SetPosition({30, 2});
  crate->WakeUp();
  engine.RunFrames(20);
  crate->gameObject()->SetActive(false);
  // Put back: pose, no motion, on again, asleep.
  crate->SetPosition(pos);
  crate->SetRotation(rot);
  crate->SetVelocity({});
  crate->SetAngularVelocity(0);
  crate->gameObject()->SetActive(true);
  crate->Sleep();
  engine.RunFrames(30);
  EXPECT_TRUE(crate->IsSleeping());
  EXPECT_EQ(crate->position(), pos);
  // A ball dropped on it wakes it.
  MakeBall("Ball", {0, 2}, 0.25f);
  // The ball's lower edge starts 0.75 above the crate's top and needs about 20 steps to reach it,
  // so 30 include the hit.
  engine.RunFrames(30);
  EXPECT_FALSE(crate->IsSleeping());
}

TEST(RigidbodyTest, SwitchedOffBodyLeavesTheWorldAndComesBack) {
  Engine engine;
  Rigidbody2D* rb = MakeBall("Ball", {0, 5});
  engine.RunFrames(5);
  rb->gameObject()->SetActive(false);
  EXPECT_FALSE(rb->simulated());
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0);
  float y = rb->position().y;
  engine.RunFrames(5);
  EXPECT_FLOAT_EQ(rb->position().y, y);
  // Velocity set while the body is out of the world must be kept and apply when it returns;
  // otherwise it would come back with its old falling speed.
  rb->SetVelocity({});
  rb->gameObject()->SetActive(true);
  EXPECT_TRUE(rb->simulated());
  EXPECT_EQ(rb->velocity(), Vector2{});
  engine.RunFrames(1);
  EXPECT_LT(rb->position().y, y);
}

TEST(RigidbodyTest, DynamicBodyUnderAParentWritesItsWorldPose) {
  Engine engine;
  GameObject* parent = MakeObject("Chunk", {10, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  Rigidbody2D* ball = MakeBall("Ball", {0, 0});
  ball->transform().SetParent(&parent->transform());
  // Under a parent at x = 10 with scale 2, world (12, 5) is local (1, 2.5). Each step has to
  // convert the body's world pose back to local; writing 12 as the local x would put the ball at
  // 10 + 2 * 12 = 34.
  ball->transform().SetPosition({12, 5});
  engine.RunFrames(10);
  EXPECT_NEAR(ball->transform().position().x, 12, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, ball->position().y, 1e-4f);
  EXPECT_LT(ball->position().y, 5);
}

}  // namespace
}  // namespace ember
