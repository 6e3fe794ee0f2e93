// What a contact handler may and may not do. Messages go out after the simulation step, so
// handlers may add bodies and colliders and instantiate; freeing an object at once is refused,
// because the message loop still holds the receivers it gathered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/engine/debug.h"
#include "platform/objects/ref.h"

namespace ember {
namespace {

using namespace physics_test;

// On the first trigger enter, frees its own object at once (a pickup done the wrong way).
class FreeSelfOnEnter : public Behaviour {
  EMBER_COMPONENT(FreeSelfOnEnter)
  template <class V>
  void Fields(V&) {}
  void OnTriggerEnter2D(Collider2D&) override { DestroyImmediate(gameObject()); }
};

TEST(ContactHandlerRules, DestroyImmediateInAMessageIsRefusedAndTheNextReceiverStillHears) {
  Engine engine;
  LogCapture log;
  Ref<GameObject> area = MakeObject("Pickup", {0, 0});
  area->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  area->AddComponent<FreeSelfOnEnter>();
  MessageLog* areaLog = area->AddComponent<MessageLog>();  // after the one that frees
  Rigidbody2D* ball = MakeBall("Ball", {0, 0}, 0.25f);
  ball->SetGravityScale(0);
  MessageLog* ballLog = ball->gameObject()->AddComponent<MessageLog>();
  engine.RunFrames(1);
  ASSERT_TRUE(area);
  EXPECT_EQ(areaLog->Count("TriggerEnter Ball"), 1);
  EXPECT_EQ(ballLog->Count("TriggerEnter Pickup"), 1);
  EXPECT_EQ(log.lines(LogLevel::Error),
            std::vector<std::string>{"DestroyImmediate(Pickup) refused during OnTriggerEnter2D: "
                                     "use Destroy, which removes it at the end of the frame"});
  // The ordinary way still works from the same place.
  Destroy(area.Get());
  engine.RunFrames(2);
  EXPECT_FALSE(area);
  EXPECT_EQ(ballLog->Count("TriggerExit Pickup"), 1);
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1);
}

// On the first knock, puts a falling crate above (from a template) and gives its own object a
// second collider: bodies and colliders made inside a message.
class SpawnOnKnock : public Behaviour {
  EMBER_COMPONENT(SpawnOnKnock)
  template <class V>
  void Fields(V&) {}
  GameObject* crate = nullptr;  // the template
  GameObject* spawned = nullptr;
  void OnCollisionEnter2D(const Collision2D&) override {
    if (spawned) return;
    spawned = Instantiate(*crate, Vector3{5, 1, 0}, 0);
    auto* wall = gameObject()->AddComponent<BoxCollider2D>();
    wall->SetSize({1, 4});
    wall->SetOffset({5, -2});
  }
};

TEST(ContactHandlerRules, InstantiatingAndAddingCollidersInAMessageJoinTheWorld) {
  Engine engine;
  LogCapture log;
  GameObject* ground = MakeGround(0, 4);
  auto* spawner = ground->AddComponent<SpawnOnKnock>();
  spawner->crate = GameObject::CreateTemplate("Crate");
  spawner->crate->AddComponent<Rigidbody2D>();
  spawner->crate->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  spawner->crate->AddComponent<MessageLog>();
  MakeBall("Ball", {0, 0.3f}, 0.25f);
  engine.RunFor(0.2);
  ASSERT_NE(spawner->spawned, nullptr);
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 2);
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 4);
  // The crate lands on the wall that was added in the same message.
  engine.RunFor(1.5);
  auto* crateLog = spawner->spawned->GetComponent<MessageLog>();
  EXPECT_EQ(crateLog->Count("CollisionEnter Ground"), 1);
  EXPECT_NEAR(spawner->spawned->transform().position().y, -0.25f, 0.05f);
  EXPECT_TRUE(log.lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace ember
