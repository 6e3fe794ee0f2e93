// Colliders: static ones follow their transforms (a moved chunk moves its colliders), world
// scale and offsets shape them, child colliders belong to the body above them, and every kind
// of shape stops a falling body where it should.
#include "platform/physics/collider2d.h"

#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace ember {
namespace {

using namespace physics_test;

// Places colliders in a physics world, changes transforms, parents, sizes or flags, and checks the
// result through point queries, bounds and the resting height of falling bodies. Transform changes
// reach the shapes at the next step or through an explicit sync, so tests run a frame or sync
// before they look. Tests about attached colliders switch gravity off, so that motion comes from
// the velocity or impulse they set themselves. Tolerances are tight for pure geometry and wider
// where a body has to settle.
bool Near(Vector2 a, Vector2 b, float eps = 1e-4f) {
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps;
}

TEST(StaticColliderTest, FollowsAMovedParentBeforeTheNextStep) {
  Engine engine;
  GameObject* chunk = MakeObject("Chunk", {0, 0});
  GameObject* tile = MakeObject("Tile", {2, 0});
  tile->transform().SetParent(&chunk->transform());
  auto* box = tile->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), box);

  // Only the parent moves. The tile keeps its offset of (2, 0) and should end up at (12, 5), with
  // nothing left behind at the old place.
  chunk->transform().SetPosition({10, 5});
  engine.RunFrames(1);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({12, 5}), box);
  EXPECT_TRUE(Near(box->bounds().center(), {12, 5}));

  // Turning the chunk swings the tile around the chunk's origin.
  chunk->transform().SetRotation(90);
  Physics2D::SyncTransforms();  // without waiting for a step
  // A quarter turn takes the offset (2, 0) to (0, 2), so from the chunk at (10, 5) the tile is now
  // at (10, 7).
  EXPECT_EQ(Physics2D::OverlapPoint({10, 7}), box);
}

TEST(StaticColliderTest, AFallingCrateLandsOnAPlatformThatWasMoved) {
  Engine engine;
  GameObject* platform = MakeGround(0, 4);
  // Runs one step with the platform in its first place, so the move below changes a shape the
  // world already has instead of deciding where a new one goes.
  engine.RunFrames(1);
  platform->transform().SetPosition({20, -0.5f});
  Rigidbody2D* crate = MakeBox("Crate", {20, 2});
  engine.RunFor(1.5);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);
}

TEST(StaticColliderTest, CratesAsleepOnAPlatformFallWhenItMovesAway) {
  Engine engine;
  GameObject* platform = MakeGround(0, 4);
  Rigidbody2D* crate = MakeBox("Crate", {0, 0.5f});
  engine.RunFor(3.0);
  // The test means something only if the crate really is asleep. A sleeping body is not simulated,
  // so it would hang in the air unless moving its support wakes it.
  ASSERT_TRUE(crate->IsSleeping());
  platform->transform().SetPosition({50, -0.5f});
  engine.RunFrames(20);
  EXPECT_LT(crate->position().y, 0);
}

// expectedSize is the box size (1, 2) multiplied per axis by both scales and taken as positive. In
// the "both" case that is 1 x 2 x 1 = 2 wide and 2 x 1 x 3 = 6 high; a scale of -1 mirrors the box
// but leaves its size alone.
struct ScaleCase {
  const char* what;
  Vector3 parentScale;
  Vector3 ownScale;
  Vector2 expectedSize;
};

class ScaledBoxTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledBoxTest, WorldScaleSizesTheShape) {
  const ScaleCase& c = GetParam();
  Engine engine;
  GameObject* parent = MakeObject("Parent", {0, 0});
  parent->transform().SetLocalScale(c.parentScale);
  GameObject* go = MakeObject("Box", {0, 0});
  go->transform().SetParent(&parent->transform(), false);
  // Set after parenting, so this is the scale relative to the parent and the two multiply.
  go->transform().SetLocalScale(c.ownScale);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({1, 2});
  EXPECT_TRUE(Near(box->bounds().size(), c.expectedSize, 1e-3f)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledBoxTest,
                         ::testing::Values(ScaleCase{"unscaled", {1, 1, 1}, {1, 1, 1}, {1, 2}},
                                           ScaleCase{"own scale", {1, 1, 1}, {3, 0.5f, 1}, {3, 1}},
                                           ScaleCase{"parent scale", {2, 2, 1}, {1, 1, 1}, {2, 4}},
                                           ScaleCase{"both", {2, 1, 1}, {1, 3, 1}, {2, 6}},
                                           ScaleCase{"mirrored", {-1, 1, 1}, {1, 1, 1}, {1, 2}}));

TEST(ColliderShapeTest, ScaleChangesAtRunTimeRebuildTheShape) {
  Engine engine;
  GameObject* go = MakeObject("Box", {0, 0});
  auto* box = go->AddComponent<BoxCollider2D>();
  go->transform().SetLocalScale({4, 1, 1});
  // A scale change on the transform needs a step to reach the shape, while SetSize below shows in
  // the bounds straight away: 2 x 4 = 8 wide and 2 x 1 = 2 high.
  engine.RunFrames(1);
  EXPECT_TRUE(Near(box->bounds().size(), {4, 1}, 1e-3f));
  box->SetSize({2, 2});
  EXPECT_TRUE(Near(box->bounds().size(), {8, 2}, 1e-3f));
}

TEST(ColliderShapeTest, OffsetMovesTheShapeWithTheObjectsTurnAndScale) {
  Engine engine;
  GameObject* go = MakeObject("Lamp", {1, 1});
  go->transform().SetLocalScale({2, 2, 1});
  go->transform().SetRotation(90);
  // Added after the scale and turn are set, so the shape must take them in when it is built; no
  // frame runs before the checks.
  auto* circle = go->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.25f);
  circle->SetOffset({1, 0});
  // (1, 0) scaled to (2, 0), turned to (0, 2), from (1, 1): centre (1, 3); radius 0.5.
  EXPECT_TRUE(Near(circle->bounds().center(), {1, 3}, 1e-3f));
  EXPECT_TRUE(Near(circle->bounds().size(), {1, 1}, 1e-3f));
}

TEST(ColliderShapeTest, ConcavePolygonKeepsItsNotch) {
  Engine engine;
  // A U shape: two posts joined at the bottom; the notch between them is empty.
  GameObject* go = MakeObject("U", {0, 0});
  auto* poly = go->AddComponent<PolygonCollider2D>();
  // The notch spans x from 1 to 2 above y = 1. Treating the outline as its convex hull would fill
  // it, and the ball would then stop on top, near y = 3.4. With a diameter of 0.8 the ball fits
  // the gap, which is 1 wide.
  poly->SetPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 2.5f}));
  EXPECT_TRUE(poly->OverlapPoint({2.5f, 2.5f}));
  EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 2}));
  // A ball dropped into the notch rests on its floor at y = 1.
  Rigidbody2D* ball = MakeBall("Ball", {1.5f, 4}, 0.4f);
  engine.RunFor(2.0);
  EXPECT_NEAR(ball->position().y, 1.4f, 0.03f);
}

TEST(ColliderShapeTest, DegenerateOutlinesMakeNoShape) {
  Engine engine;
  GameObject* go = MakeObject("Flat", {0, 0});
  auto* poly = go->AddComponent<PolygonCollider2D>();
  // Three points on one line enclose no area. The wide box query then makes sure that no sliver of
  // a shape was left in the world.
  poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_FALSE(poly->OverlapPoint({1, 0}));
  EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {10, 10}, 0), nullptr);
  // An empty outline must be accepted too, and gives bounds of zero size.
  poly->SetPoints({});
  engine.RunFrames(1);
  EXPECT_EQ(poly->bounds().size(), Vector2{});
}

TEST(ColliderShapeTest, EdgeHoldsFromAboveAndBelow) {
  Engine engine;
  GameObject* go = MakeObject("Ramp", {0, 0});
  // The middle point splits the edge into two segments, and each ball meets a different one.
  go->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {0, 0}, {5, 0}});
  Rigidbody2D* above = MakeBall("Above", {-2, 2}, 0.25f);
  Rigidbody2D* below = MakeBall("Below", {2, -2}, 0.25f);
  // Negative gravity scale makes this ball fall upwards, so it presses on the underside. Each ball
  // comes to rest one radius, 0.25, from the line.
  below->SetGravityScale(-1);
  engine.RunFor(1.5);
  EXPECT_NEAR(above->position().y, 0.25f, 0.03f);
  EXPECT_NEAR(below->position().y, -0.25f, 0.03f);
}

TEST(ColliderShapeTest, TriggerFlagAtRunTimeLetsBodiesThrough) {
  Engine engine;
  GameObject* floor = MakeGround(0);
  Rigidbody2D* crate = MakeBox("Crate", {0, 0.5f});
  engine.RunFrames(10);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
  floor->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  // A body that has come to rest may be asleep and would then not be simulated, so it is woken to
  // notice that the floor no longer holds it.
  crate->WakeUp();
  engine.RunFrames(20);
  EXPECT_LT(crate->position().y, 0);
}

TEST(AttachedColliderTest, ChildCollidersJoinTheBodyAboveAndLeaveWithIt) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  GameObject* cart = MakeObject("Cart", {0, 0});
  GameObject* wheel = MakeObject("Wheel", {1, -1});
  wheel->transform().SetParent(&cart->transform());
  auto* circle = wheel->AddComponent<CircleCollider2D>();
  EXPECT_EQ(circle->attachedRigidbody(), nullptr);

  // The body arrives after the collider and on the parent, and must still claim the wheel at once.
  // The body count of 1 shows that the wheel needs no body of its own.
  auto* rb = cart->AddComponent<Rigidbody2D>();
  EXPECT_EQ(circle->attachedRigidbody(), rb);
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);
  rb->SetVelocity({2, 0});
  // 50 frames of 0.02 s at speed 2 carry the cart 2 units, so the wheel goes from x = 1 to x = 3.
  engine.RunFrames(50);
  // The wheel moved with the cart as a part of it.
  EXPECT_NEAR(wheel->transform().position().x, 3, 1e-3f);
  EXPECT_TRUE(Near(circle->bounds().center(), {3, -1}, 1e-3f));

  // Without the body the wheel becomes a static collider where it is.
  Destroy(rb);
  // Destroy takes effect at the end of the frame, so the collider is released only after this one.
  engine.RunFrames(1);
  EXPECT_EQ(circle->attachedRigidbody(), nullptr);
  EXPECT_TRUE(circle->simulated());
  EXPECT_EQ(Physics2D::OverlapPoint({3, -1}), circle);
}

TEST(AttachedColliderTest, ParentingAColliderUnderABodyMakesItPartOfIt) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* cart = MakeBox("Cart", {0, 0});
  GameObject* crate = MakeObject("Crate", {0, 2});
  auto* box = crate->AddComponent<BoxCollider2D>();
  engine.RunFrames(1);
  // Confirms that the crate starts as a static collider, so the parenting below really changes its
  // owner.
  ASSERT_EQ(box->attachedRigidbody(), nullptr);
  crate->transform().SetParent(&cart->transform());
  cart->SetVelocity({1, 0});
  engine.RunFrames(50);
  EXPECT_EQ(box->attachedRigidbody(), cart);
  EXPECT_NEAR(box->bounds().center().x, 1, 0.03f);
  // And taken off again it stays where it was left.
  crate->transform().SetParent(nullptr);
  // The cart keeps its speed and travels on for another second, so a crate still tied to it would
  // be near x = 2 instead of 1.
  engine.RunFrames(50);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_NEAR(box->bounds().center().x, 1, 0.03f);
}

TEST(AttachedColliderTest, AChildMovedRelativeToItsBodyMovesItsShape) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* rb = MakeBox("Body", {0, 0});
  GameObject* arm = MakeObject("Arm", {2, 0});
  arm->transform().SetParent(&rb->transform());
  auto* hand = arm->AddComponent<CircleCollider2D>();
  // Moves the arm within the body, not the body itself. The shape has to be placed anew relative
  // to the body, or it would stay at (2, 0).
  arm->transform().SetLocalPosition({0, 3, 0});
  engine.RunFrames(1);
  EXPECT_TRUE(Near(hand->bounds().center(), {0, 3}, 1e-3f));
}

TEST(AttachedColliderTest, MassSpreadsOverEveryShapeOfTheBody) {
  Engine engine;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* rb = MakeBox("Body", {0, 0});
  GameObject* extra = MakeObject("Extra", {3, 0});
  extra->transform().SetParent(&rb->transform());
  extra->AddComponent<BoxCollider2D>();
  rb->SetMass(4);
  // An impulse of 8 on mass 4 gives a speed of 2. If each of the two boxes carried the full mass,
  // the total would be 8 and the speed only 1.
  rb->AddForce({8, 0}, ForceMode2D::Impulse);
  engine.RunFrames(1);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
}

TEST(ColliderLifetimeTest, TemplatesNeverEnterTheWorld) {
  Engine engine;
  GameObject* blueprint = GameObject::CreateTemplate("Crate");
  blueprint->AddComponent<Rigidbody2D>();
  blueprint->AddComponent<BoxCollider2D>();
  // Find may return null, so it can show that adding physics components to a template did not even
  // bring a world into being. The copy does that, and the counts of 1 below show that the template
  // itself stayed out.
  EXPECT_EQ(PhysicsWorld::Find(), nullptr);
  GameObject* copy = Instantiate(*blueprint, Vector3{4, 0, 0}, 0);
  ASSERT_NE(PhysicsWorld::Find(), nullptr);
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1);
  EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), copy->GetComponent<BoxCollider2D>());
}

}  // namespace
}  // namespace ember
