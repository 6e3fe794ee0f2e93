// The step looks only at what changed: a transform's version tells whether anything on its way
// to the root was set, and contact pairs found resting are left alone until something marks
// them. These tests move, wake and rescale things every way game code can, and expect the
// world to notice each one as it did when it compared every pose in every step.
#include <gtest/gtest.h>

#include <functional>

#include "physics_test_support.h"

namespace ember {
namespace {

using namespace physics_test;

bool Near(Vector2 a, Vector2 b, float eps = 1e-3f) {
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps;
}

// ---- the version itself ----

struct VersionCase {
  const char* name;
  std::function<void(Transform& parent, Transform& child)> change;
  bool childVersionMoves;  // false: only the child's hierarchyVersion moves (a parent changed)
};

class TransformVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(TransformVersionTest, ChangesWhenAnythingOnTheWayUpIsSet) {
  Engine engine;
  GameObject* parent = MakeObject("Parent", {1, 1});
  GameObject* child = MakeObject("Child", {2, 1});
  child->transform().SetParent(&parent->transform());
  Transform& p = parent->transform();
  Transform& c = child->transform();
  std::uint64_t own = c.version(), chain = c.hierarchyVersion();

  GetParam().change(p, c);

  EXPECT_NE(c.hierarchyVersion(), chain);
  EXPECT_EQ(c.version() != own, GetParam().childVersionMoves);
}

INSTANTIATE_TEST_SUITE_P(
    EverySetter, TransformVersionTest,
    ::testing::Values(
        VersionCase{"SetPosition",
                    [](Transform&, Transform& c) {
                      c.SetPosition({3, 3});
                    },
                    true},
        // Setting the same value still counts: callers never have to compare first.
        VersionCase{"SamePosition", [](Transform&, Transform& c) { c.SetPosition(c.position()); },
                    true},
        VersionCase{"SetLocalPosition",
                    [](Transform&, Transform& c) {
                      c.SetLocalPosition({0, 2, 0});
                    },
                    true},
        VersionCase{"Translate",
                    [](Transform&, Transform& c) {
                      c.Translate({1, 0, 0});
                    },
                    true},
        VersionCase{"SetRotation", [](Transform&, Transform& c) { c.SetRotation(30); }, true},
        VersionCase{"SetLocalRotation", [](Transform&, Transform& c) { c.SetLocalRotation(45); },
                    true},
        VersionCase{"SetLocalScale",
                    [](Transform&, Transform& c) {
                      c.SetLocalScale({2, 2, 1});
                    },
                    true},
        VersionCase{"Unparent", [](Transform&, Transform& c) { c.SetParent(nullptr); }, true},
        VersionCase{"ReparentKeepingLocal",
                    [](Transform&, Transform& c) {
                      c.SetParent(&GameObject::Create("Other")->transform(), false);
                    },
                    true},
        VersionCase{"ParentMoved",
                    [](Transform& p, Transform&) {
                      p.SetPosition({9, 9});
                    },
                    false},
        VersionCase{"ParentTurned", [](Transform& p, Transform&) { p.SetRotation(90); }, false},
        VersionCase{"ParentScaled",
                    [](Transform& p, Transform&) {
                      p.SetLocalScale({3, 3, 1});
                    },
                    false},
        VersionCase{"GrandparentAdded",
                    [](Transform& p, Transform&) {
                      p.SetParent(&GameObject::Create("Grand")->transform());
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformVersionReading, ChangesNothing) {
  Engine engine;
  GameObject* parent = MakeObject("Parent", {1, 1});
  GameObject* child = MakeObject("Child", {2, 1});
  child->transform().SetParent(&parent->transform());
  const Transform& c = child->transform();
  std::uint64_t chain = c.hierarchyVersion();
  (void)c.position();
  (void)c.rotation();
  (void)c.lossyScale();
  (void)c.TransformPoint({1, 1, 0});
  (void)c.InverseTransformPoint({1, 1, 0});
  EXPECT_EQ(c.hierarchyVersion(), chain);
}

// ---- sleeping bodies moved by game code ----

struct MoveCase {
  const char* name;
  // Moves the crate (which sits on `holder`) somewhere up in the air; returns where it went.
  std::function<Vector2(Transform& holder, Transform& crate)> move;
};

// A crate asleep on the ground, on an object inside a holder (as a chunk holds its props).
class SleepingCrateMoved : public ::testing::TestWithParam<MoveCase> {
 protected:
  void SetUp() override {
    MakeGround(0);
    holder = MakeObject("Holder", {0, 0});
    crate = MakeBox("Crate", {0, 0.5f});
    crate->transform().SetParent(&holder->transform());
    engine.RunFor(3.0);
    ASSERT_TRUE(crate->IsSleeping());
  }
  Engine engine;
  GameObject* holder = nullptr;
  Rigidbody2D* crate = nullptr;
};

TEST_P(SleepingCrateMoved, IsTakenThereAndWoken) {
  Vector2 target = GetParam().move(holder->transform(), crate->transform());
  engine.RunFrames(1);
  EXPECT_FALSE(crate->IsSleeping());
  // Where it was put, give or take its rest on the ground and one step of falling.
  EXPECT_TRUE(Near(crate->position(), target, 0.02f))
      << crate->position().x << ", " << crate->position().y;
  EXPECT_TRUE(Near(Vector2(crate->transform().position()), crate->position(), 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, SleepingCrateMoved,
    ::testing::Values(MoveCase{"SetPosition",
                               [](Transform&, Transform& c) {
                                 c.SetPosition({3, 5});
                                 return Vector2{3, 5};
                               }},
                      MoveCase{"SetLocalPosition",
                               [](Transform&, Transform& c) {
                                 c.SetLocalPosition({-2, 4, 0});
                                 return Vector2{-2, 4};
                               }},
                      MoveCase{"Translate",
                               [](Transform&, Transform& c) {
                                 c.Translate({1, 6, 0});
                                 return Vector2{1, 6.5f};
                               }},
                      MoveCase{"HolderMoved",
                               [](Transform& h, Transform&) {
                                 h.SetPosition({7, 4});
                                 return Vector2{7, 4.5f};
                               }},
                      MoveCase{"HolderTurned",
                               [](Transform& h, Transform&) {
                                 h.SetPosition({0, 5});
                                 h.SetRotation(180);  // the crate swings below the holder's origin
                                 return Vector2{0, 4.5f};
                               }},
                      MoveCase{"PutUnderAnotherHolder",
                               [](Transform&, Transform& c) {
                                 GameObject* shelf = MakeObject("Shelf", {-6, 8});
                                 c.SetParent(&shelf->transform(),
                                             false);  // keeps (0, 0.5) under the shelf
                                 return Vector2{-6, 8.5f};
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SleepingCrateTurned, TakesTheNewAngle) {
  Engine engine;
  MakeGround(0);
  Rigidbody2D* crate = MakeBox("Crate", {0, 0.5f});
  engine.RunFor(3.0);
  ASSERT_TRUE(crate->IsSleeping());
  crate->transform().SetPosition({0, 5});
  crate->transform().SetLocalRotation(30);
  engine.RunFrames(1);
  EXPECT_FALSE(crate->IsSleeping());
  EXPECT_NEAR(crate->rotation(), 30, 1e-3f);
}

// ---- colliders below a moved or rescaled parent ----

struct ParentCase {
  const char* name;
  std::function<void(Transform& parent)> change;
  Vector2 tileCentre;  // after the change
  Vector2 tileSize;
};

// A static tile (1 x 1 at (2, 0)) two levels below a chunk root.
class ChunkChanged : public ::testing::TestWithParam<ParentCase> {};

TEST_P(ChunkChanged, MovesTheTileInTheNextStep) {
  Engine engine;
  GameObject* root = MakeObject("Chunk", {0, 0});
  GameObject* row = MakeObject("Row", {0, 0});
  row->transform().SetParent(&root->transform());
  GameObject* tile = MakeObject("Tile", {2, 0});
  tile->transform().SetParent(&row->transform());
  auto* box = tile->AddComponent<BoxCollider2D>();
  engine.RunFrames(2);

  GetParam().change(root->transform());
  engine.RunFrames(1);
  Bounds2D b = box->bounds();
  EXPECT_TRUE(Near(b.center(), GetParam().tileCentre)) << b.center().x << ", " << b.center().y;
  EXPECT_TRUE(Near(b.size(), GetParam().tileSize)) << b.size().x << ", " << b.size().y;
  EXPECT_EQ(Physics2D::OverlapPoint(GetParam().tileCentre), box);
}

INSTANTIATE_TEST_SUITE_P(
    EveryChange, ChunkChanged,
    ::testing::Values(ParentCase{"Moved",
                                 [](Transform& t) {
                                   t.SetPosition({10, 3});
                                 },
                                 {12, 3},
                                 {1, 1}},
                      ParentCase{"Turned", [](Transform& t) { t.SetRotation(90); }, {0, 2}, {1, 1}},
                      ParentCase{"Scaled",
                                 [](Transform& t) {
                                   t.SetLocalScale({2, 3, 1});
                                 },
                                 {4, 0},
                                 {2, 3}},
                      ParentCase{"PutUnderAMovedObject",
                                 [](Transform& t) {
                                   GameObject* site = MakeObject("Site", {0, -5});
                                   t.SetParent(&site->transform(), false);
                                 },
                                 {2, -5},
                                 {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttachedColliderSync, AnObjectBetweenTheBodyAndItsColliderMovedMovesTheShape) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* cart = MakeBox("Cart", {0, 0});
  GameObject* arm = MakeObject("Arm", {0, 0});
  arm->transform().SetParent(&cart->transform());
  GameObject* hand = MakeObject("Hand", {1, 0});
  hand->transform().SetParent(&arm->transform());
  auto* grip = hand->AddComponent<CircleCollider2D>();
  grip->SetRadius(0.25f);
  engine.RunFrames(2);
  ASSERT_EQ(grip->attachedRigidbody(), cart);

  arm->transform().SetLocalPosition({0, 3, 0});
  engine.RunFrames(1);
  EXPECT_TRUE(Near(grip->bounds().center(), {1, 3}));
  EXPECT_TRUE(Near(cart->position(), {0, 0}));  // the body itself stays
}

TEST(AttachedColliderSync, RescalingAMovingBodyRebuildsItsShape) {
  Engine engine;
  Rigidbody2D* ball = MakeBall("Ball", {0, 0}, 0.5f);
  ball->SetGravityScale(0);
  ball->SetVelocity({3, 0});
  engine.RunFrames(5);  // its own steps have written its transform several times
  auto* circle = ball->gameObject()->GetComponent<CircleCollider2D>();
  ASSERT_NEAR(circle->bounds().size().x, 1, 1e-3f);

  ball->transform().SetLocalScale({2, 2, 1});
  engine.RunFrames(1);
  EXPECT_NEAR(circle->bounds().size().x, 2, 1e-3f);
}

// A layer is a plain field: a sleeping crate whose layer changes must still be looked at.
TEST(SleepingColliderLayer, ChangingItToAnIgnoredLayerLetsTheCrateFallThrough) {
  Engine engine;
  MakeGround(0);
  Rigidbody2D* crate = MakeBox("Crate", {0, 0.5f});
  MessageLog* log = crate->gameObject()->AddComponent<MessageLog>();
  engine.RunFor(3.0);
  ASSERT_TRUE(crate->IsSleeping());
  Physics2D::IgnoreLayerCollision(0, 8);
  engine.RunFrames(1);
  crate->gameObject()->layer = 8;
  crate->WakeUp();
  engine.RunFrames(30);
  EXPECT_EQ(log->Count("CollisionExit Ground"), 1);
  EXPECT_LT(crate->position().y, 0);
}

// ---- triggers on kinematic bodies ----

// A camera-like kinematic trigger standing still (and so falling asleep), and a static marker.
class StillCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = MakeBox("Camera", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    camera->gameObject()->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    cameraLog = camera->gameObject()->AddComponent<MessageLog>();
    chunk = MakeObject("Chunk", {20, 0});
    GameObject* marker = MakeObject("Marker", {20, 0});
    marker->transform().SetParent(&chunk->transform());
    auto* box = marker->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({0.5f, 4});
    engine.RunFor(1.0);
    ASSERT_TRUE(camera->IsSleeping());
    ASSERT_TRUE(cameraLog->events.empty());
  }
  Engine engine;
  Rigidbody2D* camera = nullptr;
  MessageLog* cameraLog = nullptr;
  GameObject* chunk = nullptr;
};

TEST_F(StillCamera, SeesAMarkerMovedOntoItAndAway) {
  chunk->transform().SetPosition({0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(cameraLog->events, std::vector<std::string>{"TriggerEnter Marker"});
  chunk->transform().SetPosition({-20, 0});
  engine.RunFrames(1);
  EXPECT_EQ(cameraLog->Count("TriggerExit Marker"), 1);
}

TEST_F(StillCamera, TeleportedOntoTheMarkerAndBackWhileAsleep) {
  camera->SetPosition({20, 0});
  engine.RunFrames(1);
  EXPECT_EQ(cameraLog->events, std::vector<std::string>{"TriggerEnter Marker"});
  engine.RunFor(1.0);  // standing still on it: asleep again
  ASSERT_TRUE(camera->IsSleeping());
  camera->SetPosition({0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(cameraLog->Count("TriggerExit Marker"), 1);
}

TEST_F(StillCamera, ItsTransformMovedOntoTheMarker) {
  camera->transform().SetPosition({20, 0});
  engine.RunFrames(1);
  EXPECT_EQ(cameraLog->Count("TriggerEnter Marker"), 1);
}

// ---- resting pairs ----

// Does something once from a trigger message, as a blast from a gas tube would.
class ActOnStay : public Behaviour {
  EMBER_COMPONENT(ActOnStay)
  template <class V>
  void Fields(V&) {}
  std::function<void()> action;
  void OnTriggerStay2D(Collider2D&) override {
    if (!action) return;
    auto once = std::move(action);
    action = nullptr;
    once();
  }
};

// A ball hovering in a trigger that acts on its stays, then a crate asleep on the ground: the
// crate's pairs come later in the order of delivery than the ball's.
class ActDuringMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeGround(0, 60);
    GameObject* area = MakeObject("Area", {-10, 3});
    auto* box = area->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({2, 2});
    actor = area->AddComponent<ActOnStay>();
    Rigidbody2D* ball = MakeBall("Ball", {-10, 3}, 0.25f);
    ball->SetGravityScale(0);
    ball->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    engine.RunFrames(2);
    crate = MakeBox("Crate", {10, 0.5f});
    log = crate->gameObject()->AddComponent<MessageLog>();
  }
  void Settle() {
    engine.RunFor(3.0);
    ASSERT_TRUE(crate->IsSleeping());
    log->Clear();
  }
  Engine engine;
  ActOnStay* actor = nullptr;
  Rigidbody2D* crate = nullptr;
  MessageLog* log = nullptr;
};

TEST_F(ActDuringMessages, ACrateWokenThereHearsItsGroundInTheSameStep) {
  Settle();
  actor->action = [this] { crate->WakeUp(); };
  engine.RunFrames(1);
  EXPECT_EQ(log->events, std::vector<std::string>{"CollisionStay Ground"});
}

TEST_F(ActDuringMessages, TakingAwayWhatLiesOnTheCrateWakesItAndItHearsItsGround) {
  Rigidbody2D* top = MakeBox("Top", {10, 1.5f});
  Settle();
  ASSERT_TRUE(top->IsSleeping());
  actor->action = [top] { top->gameObject()->SetActive(false); };
  engine.RunFrames(1);
  EXPECT_EQ(log->events, (std::vector<std::string>{"CollisionExit Top", "CollisionStay Ground"}));
}

TEST(RestingPairs, ACrateWokenByABallLandingOnItHearsItsGroundAgain) {
  Engine engine;
  MakeGround(0);
  Rigidbody2D* crate = MakeBox("Crate", {0, 0.5f});
  MessageLog* log = crate->gameObject()->AddComponent<MessageLog>();
  engine.RunFor(3.0);
  ASSERT_TRUE(crate->IsSleeping());
  log->Clear();
  MakeBall("Ball", {0, 3}, 0.25f);
  for (int i = 0; i < 100 && log->Count("CollisionEnter Ball") == 0; ++i) engine.RunFrames(1);
  ASSERT_EQ(log->Count("CollisionEnter Ball"), 1);
  ASSERT_FALSE(crate->IsSleeping());
  // Woken by the simulation itself, not by game code: its ground contact is told about again.
  EXPECT_GE(log->Count("CollisionStay Ground"), 1);
  log->Clear();
  engine.RunFrames(3);
  EXPECT_EQ(log->Count("CollisionStay Ground"), 3);
}

struct TakeAway {
  const char* name;
  std::function<void(Rigidbody2D& ball)> move;
};

class SleepingBallInATrigger : public ::testing::TestWithParam<TakeAway> {};

TEST_P(SleepingBallInATrigger, TakenAwayLeavesIt) {
  Engine engine;
  GameObject* area = MakeObject("Area", {0, 0});
  auto* box = area->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetSize({2, 2});
  MessageLog* log = area->AddComponent<MessageLog>();
  Rigidbody2D* ball = MakeBall("Ball", {0, 0}, 0.25f);
  ball->SetGravityScale(0);
  engine.RunFrames(2);
  ball->Sleep();
  engine.RunFrames(5);
  log->Clear();
  GetParam().move(*ball);
  engine.RunFrames(1);
  EXPECT_EQ(log->events, std::vector<std::string>{"TriggerExit Ball"});
}

INSTANTIATE_TEST_SUITE_P(
    EitherWay, SleepingBallInATrigger,
    ::testing::Values(
        // The body jumps there and wakes.
        TakeAway{"ByItsTransform",
                 [](Rigidbody2D& b) {
                   b.transform().SetPosition({6, 0});
                 }},
        // The body jumps there and sleeps on: only its shapes can tell it has left.
        TakeAway{"ByItsBody",
                 [](Rigidbody2D& b) {
                   b.SetPosition({6, 0});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only one side listens: its stays still carry the contact points.
TEST(RestingPairs, AStayHeardOnOneSideCarriesItsContacts) {
  Engine engine;
  MakeGround(0);
  Rigidbody2D* crate = MakeBox("Crate", {0, 0.5f});
  crate->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  MessageLog* log = crate->gameObject()->AddComponent<MessageLog>();
  engine.RunFrames(20);
  ASSERT_GE(log->Count("CollisionStay Ground"), 10);
  const Collision2D& last = log->collisions.back();
  ASSERT_EQ(last.contactCount(), 2);
  EXPECT_NEAR(last.GetContact(0).normal.y, 1, 1e-4f);
  EXPECT_EQ(last.otherRigidbody, crate);
}

}  // namespace
}  // namespace ember
