// Flammable areas: their collider becomes a trigger, and the flame inside one sets the tile
// under it alight on every physics step.
#include "fire/flammable_trigger.h"
#include "fire/fire_test_support.h"

#include <gtest/gtest.h>

#include "fire/fire_system.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace ember {
namespace {

using fire_test::kFlammableLayer;

// A fire grid that does not spread, and a kinematic "Player" far from everything.
class FlammableTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = fire_test::MakeFireGrid(nullptr, false);

    GameObject* go = GameObject::Create("Flame");
    go->tag = "Player";
    go->transform().SetPosition({50, 0});
    body = go->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    go->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  }

  // A 6 x 2 area centred at (3, 0); the object already has a box collider when `withBox`.
  FlammableTrigger* MakeArea(int layer, bool withBox) {
    GameObject* go = GameObject::Create("Curtain");
    go->layer = layer;
    go->transform().SetPosition({3, 0});
    go->transform().SetLocalScale({6, 2, 1});
    if (withBox) go->AddComponent<BoxCollider2D>();
    return go->AddComponent<FlammableTrigger>();
  }

  Engine engine;
  FireSystem* grid = nullptr;
  Rigidbody2D* body = nullptr;
};

TEST_F(FlammableTriggerTest, ItsOwnColliderOrANewBoxBecomesATrigger) {
  for (bool withBox : {true, false}) {
    FlammableTrigger* area = MakeArea(kFlammableLayer, withBox);
    ASSERT_NE(area->Area(), nullptr);
    EXPECT_TRUE(area->Area()->isTrigger());
    EXPECT_EQ(area->gameObject()->GetComponents<Collider2D>().size(), 1u) << withBox;
    EXPECT_NE(dynamic_cast<BoxCollider2D*>(area->Area()), nullptr);
  }
}

TEST_F(FlammableTriggerTest, TheFlameInsideSetsTheTileUnderItAlightEveryStep) {
  MakeArea(kFlammableLayer, false);
  body->SetPosition({1.3f, 0.2f});
  engine.RunFrames(1);  // entering
  EXPECT_EQ(grid->GetFireCount(), 0);
  engine.RunFrames(1);  // staying
  EXPECT_NE(grid->Find({1, 64}), nullptr);
  body->SetPosition({4.6f, -0.4f});
  engine.RunFrames(1);
  EXPECT_NE(grid->Find({5, 64}), nullptr);
  EXPECT_EQ(grid->GetFireCount(), 2);
  body->SetPosition({50, 0});
  engine.RunFrames(3);
  EXPECT_EQ(grid->GetFireCount(), 2);
}

TEST_F(FlammableTriggerTest, NothingBurnsForOthersOrWhereNothingIsFlammable) {
  MakeArea(kFlammableLayer, true);
  body->gameObject()->tag = "Untagged";
  body->SetPosition({2, 0});
  engine.RunFrames(3);
  EXPECT_EQ(grid->GetFireCount(), 0);

  // The flame in an area whose own layer is not flammable, with nothing flammable under it.
  body->gameObject()->tag = "Player";
  FlammableTrigger* plain = MakeArea(0, true);
  plain->transform().SetPosition({20, 0});
  body->SetPosition({20, 0});
  engine.RunFrames(3);
  EXPECT_EQ(grid->GetFireCount(), 0);
  body->SetPosition({2, 0});
  engine.RunFrames(2);
  EXPECT_EQ(grid->GetFireCount(), 1);
}

}  // namespace
}  // namespace ember
