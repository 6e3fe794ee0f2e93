// Collision and trigger messages: enter / stay / exit with contact data, who receives them,
// the layer matrix, kinematic triggers passing static ones, sleeping bodies in triggers, and
// colliders or objects that go away in the middle of a contact.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace ember {
namespace {

using namespace physics_test;

// A crate dropped onto the ground; both sides log their messages.
class DropOnGround : public ::testing::Test {
 protected:
  void SetUp() override {
    ground = MakeGround(0);
    groundLog = ground->AddComponent<MessageLog>();
    crate = MakeBox("Crate", {0, 1.0f});
    crateLog = crate->gameObject()->AddComponent<MessageLog>();
  }
  // Runs until the crate has landed.
  void Land() {
    for (int i = 0; i < 100 && crateLog->Count("CollisionEnter Ground") == 0; ++i)
      engine.RunFrames(1);
    ASSERT_EQ(crateLog->Count("CollisionEnter Ground"), 1);
  }
  Engine engine;
  GameObject* ground = nullptr;
  MessageLog* groundLog = nullptr;
  Rigidbody2D* crate = nullptr;
  MessageLog* crateLog = nullptr;
};

TEST_F(DropOnGround, EnterCarriesPointsNormalsAndImpulses) {
  Land();
  const Collision2D& hit = crateLog->collisions.front();
  EXPECT_EQ(hit.gameObject, ground);
  EXPECT_EQ(hit.otherRigidbody, crate);
  EXPECT_EQ(hit.rigidbody, nullptr);  // the ground is static
  ASSERT_EQ(hit.contactCount(), 2);   // a face on a face
  for (const ContactPoint2D& p : hit.contacts) {
    // The normal points from the ground at the crate.
    EXPECT_NEAR(p.normal.y, 1, 1e-4f);
    EXPECT_NEAR(p.point.y, 0, 0.02f);
    EXPECT_GT(p.normalImpulse, 0);
  }
  EXPECT_GT(hit.relativeVelocity.y, 0);  // the ground comes up at the falling crate
  // The ground hears the same contact from its side.
  ASSERT_EQ(groundLog->Count("CollisionEnter Crate"), 1);
  const Collision2D& seen = groundLog->collisions.front();
  EXPECT_EQ(seen.collider->gameObject(), crate->gameObject());
  EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-4f);
}

TEST_F(DropOnGround, StayEveryStepWhileAwakeAndNoneWhileAsleep) {
  Land();
  crateLog->Clear();
  engine.RunFrames(5);
  EXPECT_EQ(crateLog->Count("CollisionStay Ground"), 5);
  // A crate resting on the ground carries its weight: impulse about m g dt split over 2 points.
  float total = 0;
  for (const ContactPoint2D& p : crateLog->collisions.back().contacts) total += p.normalImpulse;
  EXPECT_NEAR(total, 9.81f * 0.02f, 0.02f);
  engine.RunFor(3.0);
  ASSERT_TRUE(crate->IsSleeping());
  crateLog->Clear();
  engine.RunFrames(5);
  EXPECT_TRUE(crateLog->events.empty());
}

TEST_F(DropOnGround, LiftingOffSendsExit) {
  Land();
  crate->SetPosition({0, 5});
  crate->WakeUp();
  engine.RunFrames(1);
  EXPECT_EQ(crateLog->Count("CollisionExit Ground"), 1);
  EXPECT_EQ(groundLog->Count("CollisionExit Crate"), 1);
}

TEST_F(DropOnGround, DestroyingTheCrateMidContactTellsTheGround) {
  Land();
  Destroy(crate->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(groundLog->Count("CollisionExit Crate"), 1);
  // The dying crate's own behaviours are not called any more.
  engine.RunFrames(3);
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1);
}

TEST_F(DropOnGround, DestroyingTheGroundColliderTellsBothSides) {
  Land();
  Destroy(ground->GetComponent<BoxCollider2D>());
  engine.RunFrames(1);
  EXPECT_EQ(crateLog->Count("CollisionExit Ground"), 1);
  EXPECT_EQ(groundLog->Count("CollisionExit Crate"), 1);
  engine.RunFrames(10);
  EXPECT_LT(crate->position().y, 0.45f);  // nothing holds it up any more
}

TEST_F(DropOnGround, TheRigidBodysObjectHearsCollisionsOfChildColliders) {
  // A second shape on a child object of the crate, low enough to land first.
  GameObject* foot = MakeObject("Foot", {0, 0.3f});
  foot->transform().SetParent(&crate->transform());
  foot->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
  MessageLog* footLog = foot->AddComponent<MessageLog>();
  EXPECT_EQ(foot->GetComponent<BoxCollider2D>()->attachedRigidbody(), crate);
  for (int i = 0; i < 100 && footLog->events.empty(); ++i) engine.RunFrames(1);
  ASSERT_EQ(footLog->Count("CollisionEnter Ground"), 1);
  EXPECT_EQ(crateLog->Count("CollisionEnter Ground"), 1);
  EXPECT_EQ(footLog->collisions.front().otherCollider, foot->GetComponent<BoxCollider2D>());
}

TEST_F(DropOnGround, IgnoredLayersPassThrough) {
  crate->gameObject()->layer = 8;
  ground->layer = 9;
  Physics2D::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(8) & (1 << 9), 0);
  engine.RunFor(1.0);
  EXPECT_TRUE(crateLog->events.empty());
  EXPECT_LT(crate->position().y, -1);
}

TEST_F(DropOnGround, IgnoringAfterLandingEndsTheContact) {
  Land();
  crate->gameObject()->layer = 3;
  Physics2D::IgnoreLayerCollision(0, 3);
  engine.RunFrames(2);
  EXPECT_EQ(crateLog->Count("CollisionExit Ground"), 1);
}

// Counts exits in a place that outlives the engine.
class ExitCounter : public Behaviour {
  EMBER_COMPONENT(ExitCounter)
  template <class V>
  void Fields(V&) {}
  static inline int exits = 0;
  void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

TEST(ShutdownTest, ClosingTheEngineTellsNoOneAboutContacts) {
  ExitCounter::exits = 0;
  {
    Engine engine;
    MakeGround(0)->AddComponent<ExitCounter>();
    Rigidbody2D* crate = MakeBox("Crate", {0, 0.6f});
    crate->gameObject()->AddComponent<ExitCounter>();
    engine.RunFrames(10);
  }
  EXPECT_EQ(ExitCounter::exits, 0);
}

// A trigger area with a log, and a ball that falls through it.
class FallThroughTrigger : public ::testing::Test {
 protected:
  void SetUp() override {
    area = MakeObject("Area", {0, 0});
    auto* box = area->AddComponent<BoxCollider2D>();
    box->SetSize({4, 2});
    box->SetIsTrigger(true);
    areaLog = area->AddComponent<MessageLog>();
    ball = MakeBall("Ball", {0, 2}, 0.25f);
    ballLog = ball->gameObject()->AddComponent<MessageLog>();
  }
  Engine engine;
  GameObject* area = nullptr;
  MessageLog* areaLog = nullptr;
  Rigidbody2D* ball = nullptr;
  MessageLog* ballLog = nullptr;
};

TEST_F(FallThroughTrigger, EnterStayExitInOrderOnBothSides) {
  engine.RunFor(2.0);
  ASSERT_GE(areaLog->events.size(), 3u);
  EXPECT_EQ(areaLog->events.front(), "TriggerEnter Ball");
  EXPECT_EQ(areaLog->events.back(), "TriggerExit Ball");
  EXPECT_EQ(areaLog->Count("TriggerEnter Ball"), 1);
  EXPECT_EQ(areaLog->Count("TriggerExit Ball"), 1);
  EXPECT_EQ(areaLog->Count("TriggerStay Ball"), static_cast<int>(areaLog->events.size()) - 2);
  EXPECT_EQ(ballLog->events.front(), "TriggerEnter Area");
  EXPECT_EQ(ballLog->events.back(), "TriggerExit Area");
  // The trigger stopped nothing.
  EXPECT_LT(ball->position().y, -2);
}

TEST_F(FallThroughTrigger, SleepingInsideThenTakenAwayStillExits) {
  ball->SetGravityScale(0);
  ball->SetPosition({0, 0});
  engine.RunFrames(2);
  ASSERT_EQ(areaLog->Count("TriggerEnter Ball"), 1);
  ball->Sleep();
  areaLog->Clear();
  engine.RunFrames(3);
  EXPECT_TRUE(areaLog->events.empty());  // nothing while asleep, and no exit
  // Put back elsewhere and still asleep (as a restart does): it has left the area.
  ball->SetPosition({10, 0});
  ball->Sleep();
  engine.RunFrames(1);
  EXPECT_EQ(areaLog->events, std::vector<std::string>{"TriggerExit Ball"});
}

TEST_F(FallThroughTrigger, SwitchingTheBallOffInsideSendsExit) {
  ball->SetGravityScale(0);
  ball->SetPosition({0, 0});
  engine.RunFrames(2);
  ball->gameObject()->SetActive(false);
  EXPECT_EQ(areaLog->Count("TriggerExit Ball"), 1);
  ball->gameObject()->SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(areaLog->Count("TriggerEnter Ball"), 2);
}

// Switches its own object off when something enters (a pickup being collected).
class SwitchOffOnEnter : public Behaviour {
  EMBER_COMPONENT(SwitchOffOnEnter)
  template <class V>
  void Fields(V&) {}
  void OnTriggerEnter2D(Collider2D&) override { gameObject()->SetActive(false); }
};

TEST_F(FallThroughTrigger, HandlerSwitchingItsObjectOffMidMessage) {
  area->AddComponent<SwitchOffOnEnter>();
  engine.RunFor(1.0);
  EXPECT_FALSE(area->activeSelf());
  // The ball heard the enter and then the exit when the area went away.
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter Area", "TriggerExit Area"}));
}

// Switches its own object off at the first knock (a gas tube going off).
class SwitchOffOnCollision : public Behaviour {
  EMBER_COMPONENT(SwitchOffOnCollision)
  template <class V>
  void Fields(V&) {}
  void OnCollisionEnter2D(const Collision2D&) override { gameObject()->SetActive(false); }
};

TEST(CollisionHandlerTest, TheOtherSideHearsTheKnockWithItsPointsThenTheExit) {
  Engine engine;
  GameObject* tube = MakeGround(0, 2);
  tube->AddComponent<SwitchOffOnCollision>();
  Rigidbody2D* ball = MakeBall("Ball", {0, 1}, 0.25f);
  MessageLog* log = ball->gameObject()->AddComponent<MessageLog>();
  engine.RunFor(1.0);
  EXPECT_FALSE(tube->activeSelf());
  EXPECT_EQ(log->events,
            (std::vector<std::string>{"CollisionEnter Ground", "CollisionExit Ground"}));
  ASSERT_EQ(log->collisions.size(), 1u);
  ASSERT_GE(log->collisions[0].contactCount(), 1);
  EXPECT_NEAR(log->collisions[0].GetContact(0).normal.y, 1, 1e-3f);
}

TEST_F(FallThroughTrigger, DestroyingTheTriggerObjectInsideNeverCrashes) {
  ball->SetGravityScale(0);
  ball->SetPosition({0, 0});
  engine.RunFrames(2);
  Destroy(area);
  engine.RunFrames(3);
  EXPECT_EQ(ballLog->Count("TriggerExit Area"), 1);
  // Destroying happens at the end of the frame, after that frame's step: two stays.
  EXPECT_EQ(ballLog->Count("TriggerStay Area"), 2);
}

// The camera: a kinematic body with a trigger collider, moved each step past lane markers.
TEST(KinematicTriggerTest, CameraPassingStaticMarkersEntersAndExits) {
  Engine engine;
  GameObject* camera = MakeObject("Camera", {0, 0});
  camera->tag = "MainCamera";
  auto* body = camera->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  auto* view = camera->AddComponent<BoxCollider2D>();
  view->SetSize({1, 1});
  view->SetIsTrigger(true);
  MessageLog* cameraLog = camera->AddComponent<MessageLog>();

  // Markers sit in a chunk. A solid static wall touches the trigger too (as a trigger, never as
  // a collision).
  GameObject* chunk = MakeObject("Chunk", {0, 0});
  for (float x : {5.0f, 10.0f}) {
    GameObject* marker = MakeObject(x < 6 ? "LaneA" : "LaneB", {x, 0});
    marker->transform().SetParent(&chunk->transform());
    auto* box = marker->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({0.5f, 4});
    marker->AddComponent<MessageLog>();
  }
  GameObject* wall = MakeObject("Wall", {7.5f, 0});
  wall->AddComponent<BoxCollider2D>();

  for (int i = 1; i <= 75; ++i) {
    body->MovePosition({0.2f * static_cast<float>(i), 0});
    engine.RunFrames(1);
  }
  EXPECT_EQ(cameraLog->Count("TriggerEnter LaneA"), 1);
  EXPECT_EQ(cameraLog->Count("TriggerExit LaneA"), 1);
  EXPECT_EQ(cameraLog->Count("TriggerEnter LaneB"), 1);
  EXPECT_EQ(cameraLog->Count("TriggerExit LaneB"), 1);
  EXPECT_EQ(cameraLog->Count("TriggerEnter Wall"), 1);
  EXPECT_EQ(cameraLog->Count("CollisionEnter Wall"), 0);
  // Half a unit of camera plus a quarter of marker on each side: they overlap over 1.5 units
  // of travel, about seven steps of 0.2: an enter and some six stays.
  EXPECT_GE(cameraLog->Count("TriggerStay LaneA"), 5);
  EXPECT_LE(cameraLog->Count("TriggerStay LaneA"), 7);
  auto* markerLog = GameObject::Find("Chunk/LaneA")->GetComponent<MessageLog>();
  EXPECT_EQ(markerLog->events.front(), "TriggerEnter Camera");
  EXPECT_EQ(markerLog->events.back(), "TriggerExit Camera");
}

TEST(KinematicTriggerTest, TurningDynamicInsideATriggerKeepsTheContact) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  GameObject* area = MakeObject("Area", {0, 0});
  area->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  MessageLog* log = area->AddComponent<MessageLog>();
  Rigidbody2D* flame = MakeBall("Flame", {0, 0}, 0.2f, RigidbodyType2D::Kinematic);
  engine.RunFrames(2);
  ASSERT_EQ(log->Count("TriggerEnter Flame"), 1);
  flame->SetBodyType(RigidbodyType2D::Dynamic);
  engine.RunFrames(3);
  EXPECT_EQ(log->Count("TriggerEnter Flame"), 1);
  EXPECT_EQ(log->Count("TriggerExit Flame"), 0);
}

TEST(KinematicTriggerTest, TwoKinematicTriggersMeetOnce) {
  Engine engine;
  Rigidbody2D* a = MakeBox("A", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  Rigidbody2D* b = MakeBox("B", {3, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  a->gameObject()->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  MessageLog* logA = a->gameObject()->AddComponent<MessageLog>();
  MessageLog* logB = b->gameObject()->AddComponent<MessageLog>();
  b->MovePosition({0.5f, 0});
  engine.RunFrames(1);
  EXPECT_EQ(logA->events, std::vector<std::string>{"TriggerEnter B"});
  EXPECT_EQ(logB->events, std::vector<std::string>{"TriggerEnter A"});
  b->MovePosition({3, 0});
  engine.RunFrames(1);
  EXPECT_EQ(logA->Count("TriggerExit B"), 1);
}

// Switches another object off when something leaves its trigger.
class SwitchOtherOffOnExit : public Behaviour {
  EMBER_COMPONENT(SwitchOtherOffOnExit)
  template <class V>
  void Fields(V&) {}
  GameObject* victim = nullptr;
  void OnTriggerExit2D(Collider2D&) override {
    if (victim) victim->SetActive(false);
    victim = nullptr;
  }
};

TEST(ColliderLifetimeTest, DestroyingAColliderWhileAnotherIsRemovedInItsExit) {
  // An exit handler that switches other things off must not trip the world up.
  Engine engine;
  Physics2D::SetGravity({0, 0});
  GameObject* area = MakeObject("Area", {0, 0});
  area->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* cleaner = area->AddComponent<SwitchOtherOffOnExit>();
  Rigidbody2D* first = MakeBall("First", {0, 0}, 0.2f);
  Rigidbody2D* second = MakeBall("Second", {0.1f, 0}, 0.2f);
  MessageLog* secondLog = second->gameObject()->AddComponent<MessageLog>();
  engine.RunFrames(2);
  cleaner->victim = second->gameObject();
  Destroy(first->gameObject());
  engine.RunFrames(2);
  EXPECT_FALSE(second->gameObject()->activeSelf());
  EXPECT_EQ(secondLog->Count("TriggerExit Area"), 0);  // switched off: its own object is quiet
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1);
}

}  // namespace
}  // namespace ember
