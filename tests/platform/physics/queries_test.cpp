// Overlap and ray queries: real shapes rather than padded boxes, layer masks, triggers,
// buffers, rotation, and rays that start inside a collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_test_support.h"

namespace ember {
namespace {

using namespace physics_test;

// A row of static shapes on different layers:
//   Wall  box 1x1 at (0, 0), layer 0
//   Ball  circle r 0.5 at (3, 0), layer 4
//   Zone  trigger box 2x2 at (6, 0), layer 5
class QueryScene : public ::testing::Test {
 protected:
  void SetUp() override {
    wall = MakeObject("Wall", {0, 0})->AddComponent<BoxCollider2D>();
    GameObject* ball = MakeObject("Ball", {3, 0});
    ball->layer = 4;
    this->ball = ball->AddComponent<CircleCollider2D>();
    GameObject* zone = MakeObject("Zone", {6, 0});
    zone->layer = 5;
    this->zone = zone->AddComponent<BoxCollider2D>();
    this->zone->SetSize({2, 2});
    this->zone->SetIsTrigger(true);
  }
  std::vector<Collider2D*> Box(Vector2 at, Vector2 size, float angle = 0,
                               int mask = Physics2D::kAllLayers) {
    Collider2D* found[8] = {};
    int n = Physics2D::OverlapBox(at, size, angle, found, 8, mask);
    return {found, found + n};
  }
  std::vector<Collider2D*> Circle(Vector2 at, float r, int mask = Physics2D::kAllLayers) {
    Collider2D* found[8] = {};
    int n = Physics2D::OverlapCircle(at, r, found, 8, mask);
    return {found, found + n};
  }
  Engine engine;
  BoxCollider2D* wall = nullptr;
  CircleCollider2D* ball = nullptr;
  BoxCollider2D* zone = nullptr;
};

using Found = std::vector<Collider2D*>;

TEST_F(QueryScene, BoxFindsWhatItReallyTouches) {
  EXPECT_EQ(Box({0, 0}, {0.2f, 0.2f}), Found{wall});
  EXPECT_EQ(Box({0.6f, 0}, {0.4f, 0.4f}), Found{wall});  // reaches 0.1 into it
  EXPECT_TRUE(Box({1.6f, 0}, {0.4f, 0.4f}).empty());
  // The circle's bounding box corner is empty space: no hit there.
  EXPECT_TRUE(Box({3.45f, 0.45f}, {0.05f, 0.05f}).empty());
  EXPECT_EQ(Box({3.3f, 0.3f}, {0.05f, 0.05f}), Found{ball});
}

TEST_F(QueryScene, BoxesThatOnlyShareAnEdgeTouchButAGapDoesNot) {
  // The solver keeps a thin skin around boxes; queries do not: a tile next to the wall at
  // 1 cm is clear.
  EXPECT_EQ(Box({1.0f, 0}, {1, 1}), Found{wall});
  EXPECT_TRUE(Box({1.01f, 0}, {1, 1}).empty());
}

TEST_F(QueryScene, ShapesCrossingLikeAPlusSignOverlap) {
  // A pillar narrower than the query box and taller than it, both centred on one line: no
  // corner of either lies inside the other. The fire grid asks exactly this along a pillar.
  GameObject* pillarObject = MakeObject("Pillar", {0, -56.5f});
  auto* pillar = pillarObject->AddComponent<BoxCollider2D>();
  pillar->SetSize({0.8f, 15.8f});
  for (float y = -64; y <= -49; y += 0.5f) EXPECT_EQ(Box({0, y}, {1, 1}), Found{pillar}) << y;
  EXPECT_TRUE(Box({0, -65.01f}, {1, 1}).empty());

  GameObject* lineObject = MakeObject("Line", {40, 0});
  auto* line = lineObject->AddComponent<EdgeCollider2D>();
  line->SetPoints({{0, -3}, {0, 3}});
  EXPECT_EQ(Box({40, 0}, {1, 0.2f}), Found{line});
  EXPECT_TRUE(Box({41.01f, 0}, {2, 0.2f}).empty());
}

TEST_F(QueryScene, RotatedBoxReachesFurther) {
  // A 2 x 0.2 bar centred at (1.2, 1.2): flat it passes above the wall; turned 45 degrees its
  // lower end reaches (0.49, 0.49), just inside the wall's corner.
  EXPECT_TRUE(Box({1.2f, 1.2f}, {2, 0.2f}, 0).empty());
  EXPECT_EQ(Box({1.2f, 1.2f}, {2, 0.2f}, 45), Found{wall});
}

TEST_F(QueryScene, MasksPickLayers) {
  Vector2 everywhere{3, 0};
  Vector2 size{20, 4};
  EXPECT_EQ(Box(everywhere, size).size(), 3u);
  EXPECT_EQ(Box(everywhere, size, 0, 1 << 4), Found{ball});
  Found two = Box(everywhere, size, 0, (1 << 0) | (1 << 5));
  std::sort(two.begin(), two.end());
  Found expected{wall, zone};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(two, expected);
  EXPECT_TRUE(Box(everywhere, size, 0, 1 << 7).empty());
  EXPECT_TRUE(Box(everywhere, size, 0, 0).empty());
}

TEST_F(QueryScene, TriggersAreFoundUnlessSwitchedOff) {
  EXPECT_EQ(Circle({6, 0}, 0.1f), Found{zone});
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_TRUE(Circle({6, 0}, 0.1f).empty());
}

TEST_F(QueryScene, CircleAndBufferLimits) {
  EXPECT_EQ(Circle({1.4f, 0}, 0.95f), Found{wall});  // into the wall, short of the ball
  EXPECT_EQ(Circle({1.4f, 0}, 1.15f).size(), 2u);    // past the ball edge at x = 2.5
  Collider2D* one[1] = {};
  EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 10, one, 1), 1);
  EXPECT_NE(one[0], nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 10, one, 0), 0);
  EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 0.1f), ball);
  EXPECT_EQ(Physics2D::OverlapBox({30, 0}, {1, 1}, 0), nullptr);
}

TEST_F(QueryScene, AColliderMadeOfSeveralPiecesIsReportedOnce) {
  GameObject* go = MakeObject("Ell", {0, -5});
  go->AddComponent<PolygonCollider2D>()->SetPoints(
      {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}});
  EXPECT_EQ(Box({1, -4}, {3, 3}), Found{go->GetComponent<PolygonCollider2D>()});
}

TEST_F(QueryScene, SwitchedOffCollidersAreNotFound) {
  wall->gameObject()->SetActive(false);
  EXPECT_TRUE(Box({0, 0}, {1, 1}).empty());
  wall->gameObject()->SetActive(true);
  wall->SetEnabled(false);
  EXPECT_TRUE(Box({0, 0}, {1, 1}).empty());
}

TEST_F(QueryScene, RayHitsTheClosestWithPointNormalAndDistance) {
  RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, wall);
  EXPECT_EQ(hit.transform, &wall->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // From the other end, through the trigger first.
  RaycastHit2D back = Physics2D::Raycast({10, 0}, {-2, 0}, 20);
  EXPECT_EQ(back.collider, zone);
  EXPECT_NEAR(back.distance, 3, 1e-4f);
  EXPECT_NEAR(back.fraction, 3.0f / 20, 1e-5f);
}

TEST_F(QueryScene, RayMaskDistanceAndMisses) {
  EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 100, 1 << 4).collider, ball);
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 4));  // stops short of the wall
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {0, 1}));
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {0, 0}));
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast({10, 0}, {-1, 0}).collider, ball);
}

TEST_F(QueryScene, RayStartingInsideHitsAtOnce) {
  RaycastHit2D hit = Physics2D::Raycast({0.1f, 0}, {1, 0});
  EXPECT_EQ(hit.collider, wall);
  EXPECT_FLOAT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.point, Vector2(0.1f, 0));
  Physics2D::SetQueriesStartInColliders(false);
  EXPECT_EQ(Physics2D::Raycast({0.1f, 0}, {1, 0}).collider, ball);
}

TEST_F(QueryScene, QueriesSeeBodiesWhereTheStepLeftThem) {
  Rigidbody2D* falling = MakeBall("Falling", {0, 5}, 0.25f);
  falling->gameObject()->layer = 9;
  engine.RunFrames(25);
  Vector2 at = falling->position();
  EXPECT_EQ(Physics2D::OverlapCircle(at, 0.1f, 1 << 9),
            falling->gameObject()->GetComponent<CircleCollider2D>());
  RaycastHit2D hit = Physics2D::Raycast({at.x, 20}, {0, -1}, 100, 1 << 9);
  EXPECT_EQ(hit.rigidbody, falling);
  EXPECT_EQ(hit.transform, &falling->transform());
}

TEST(QueriesWithoutWorldTest, FindNothing) {
  Engine engine;
  Collider2D* found[4];
  EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {1, 1}, 0, found, 4), 0);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
}

}  // namespace
}  // namespace ember
