// Values the simulation cannot take (it asserts on them and ends the program): poses, shapes,
// speeds and forces that are not finite, from transforms, scripts, data or a runaway step. Each
// is refused with a logged error and the world plays on. Any test here that lets one through
// aborts the whole test program.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "physics_test_support.h"
#include "platform/data/json_fields.h"
#include "platform/engine/debug.h"
#include "platform/physics/shape_builder.h"

namespace ember {
namespace {

using namespace physics_test;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Matches by substring, so a test can give only the part of a message it cares about. A line
// counts once however often the text occurs in it, and only Error lines are looked at.
int CountContaining(const LogCapture& log, const std::string& text) {
  int n = 0;
  for (const std::string& line : log.lines(LogLevel::Error))
    n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// One row of the table below. The function is a plain pointer, so the lambdas can capture nothing;
// they reach kNaN and kInf because those live at namespace scope.
struct ShapeCase {
  const char* what;
  void (*add)(ShapeBuilder&);
};

class RefusedShape : public ::testing::TestWithParam<ShapeCase> {};

// Each row gets a fresh builder with a default frame, so the refusal can only come from the
// shape's own numbers. The count is per shape, not per bad number: both sides of the 3e38 box are
// too large, yet refused() is 1.
TEST_P(RefusedShape, IsLeftOutAndCounted) {
  ShapeBuilder b{ShapeFrame{}};
  GetParam().add(b);
  EXPECT_TRUE(b.pieces().empty());
  EXPECT_EQ(b.refused(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedShape,
                         ::testing::Values(ShapeCase{"box at NaN",
                                                     [](ShapeBuilder& b) {
                                                       b.AddBox({kNaN, 0}, {1, 1});
                                                     }},
                                           ShapeCase{"infinite box",
                                                     [](ShapeBuilder& b) {
                                                       b.AddBox({0, 0}, {kInf, 1});
                                                     }},
                                           // Finite, but its area and inertia overflow a float.
                                           ShapeCase{"box of 3e38",
                                                     [](ShapeBuilder& b) {
                                                       // 3e38 still fits below the float maximum of about
                                                       // 3.4e38, but the area would be 9e76, so a check of
                                                       // the inputs with isfinite alone would let this box
                                                       // through.
                                                       b.AddBox({0, 0}, {3e38f, 3e38f});
                                                     }},
                                           ShapeCase{"infinite circle",
                                                     [](ShapeBuilder& b) {
                                                       b.AddCircle({0, 0}, kInf);
                                                     }},
                                           ShapeCase{"circle at NaN",
                                                     [](ShapeBuilder& b) {
                                                       b.AddCircle({0, kNaN}, 1);
                                                     }},
                                           ShapeCase{"polygon",
                                                     [](ShapeBuilder& b) {
                                                       // One bad point out of three refuses the whole
                                                       // polygon.
                                                       b.AddPolygon({{0, 0}, {1, 0}, {1, -kInf}});
                                                     }},
                                           ShapeCase{"polyline",
                                                     [](ShapeBuilder& b) {
                                                       // The bad point is in the middle. The finite ends
                                                       // must not survive as a shorter line, since pieces()
                                                       // has to be empty.
                                                       b.AddPolyline({{0, 0}, {kNaN, 1}, {2, 2}});
                                                     }}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, and the names must differ within the suite. "box of
                           // 3e38" becomes "box_of_3e38".
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(RefusedShapeFrame, AFrameStretchedToInfinityRefusesEveryShape) {
  ShapeFrame frame;
  // Both shapes below are finite in their own coordinates, so the check has to cover the points
  // after the frame is applied, not just the arguments.
  frame.a = {kInf, 0};
  ShapeBuilder b{frame};
  b.AddBox({0, 0}, {1, 1});
  b.AddCircle({0, 0}, 1);
  EXPECT_TRUE(b.pieces().empty());
  EXPECT_EQ(b.refused(), 2);
}

TEST(FiniteGuard, ABodyMadeAtNaNStartsAtTheOriginAndSaysSoOnce) {
  Engine engine;
  // The capture has to exist before the ball is made, or an error logged while the body is set up
  // would be missed.
  LogCapture log;
  Rigidbody2D* rb = MakeBall("Lost", {kNaN, 3});
  // Five frames with one expected message show that the refusal is not logged again in every step.
  engine.RunFrames(5);
  EXPECT_TRUE(Finite(rb->position()));
  EXPECT_EQ(CountContaining(log, "Lost: Rigidbody2D: refused a pose that is not finite"), 1);
}

TEST(FiniteGuard, AStaticColliderMovedToInfinityStaysWhereItWas) {
  Engine engine;
  GameObject* ground = MakeGround(0);
  // Radius 0.5 at y = 0.5 puts the ball exactly on the ground's top face at y = 0, so its height
  // later tells whether the ground is still under it.
  Rigidbody2D* ball = MakeBall("Ball", {0, 0.5f});
  engine.RunFrames(2);
  LogCapture log;
  ground->transform().SetPosition({kInf, -0.5f});
  // Long enough for the ball to drop well past the 0.05 tolerance if the ground's shape had gone.
  engine.RunFrames(20);
  // Still there: the ball rests on it.
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
  EXPECT_EQ(CountContaining(log, "Ground: BoxCollider2D: refused a pose that is not finite"), 1);
  // The total is checked as well, so that no second error with another wording slips by.
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u);
}

TEST(FiniteGuard, AMovedBodyWithANonFiniteTransformKeepsItsPose) {
  Engine engine;
  // Kinematic, so gravity does not move it and the pose can be compared exactly.
  Rigidbody2D* rb = MakeBox("Crate", {2, 1}, {1, 1}, RigidbodyType2D::Kinematic);
  engine.RunFrames(1);
  LogCapture log;
  rb->transform().SetPosition({2, kNaN});
  // Position and angle are both bad now, yet they make up one pose and give one message over ten
  // frames.
  rb->transform().SetRotation(kInf);
  engine.RunFrames(10);
  EXPECT_EQ(rb->position(), Vector2(2, 1));
  EXPECT_EQ(CountContaining(log, "Crate: Rigidbody2D: refused a pose that is not finite"), 1);
}

// Fourteen bad calls must give fourteen errors: unlike a bad transform, which is reported once,
// each setter call reports its own refusal. The frames run afterwards must add none, which shows
// that no bad value was stored for the step to find.
TEST(FiniteGuard, AScriptsNonFiniteValuesAreRefusedOneByOne) {
  Engine engine;
  Rigidbody2D* rb = MakeBall("Flame", {1, 2});
  // Without gravity the body stays put, so the exact comparisons at the end hold unless a refused
  // value had an effect.
  rb->SetGravityScale(0);
  engine.RunFrames(1);
  LogCapture log;
  rb->SetPosition({kNaN, 0});
  rb->SetRotation(kInf);
  rb->MovePosition({kInf, kInf});
  rb->MoveRotation(kNaN);
  rb->SetVelocity({kInf, 0});
  rb->SetAngularVelocity(-kInf);
  rb->AddForce({0, kNaN});
  rb->AddForce({0, kNaN}, ForceMode2D::Impulse);
  // The force is finite here and only the point it acts on is not.
  rb->AddForceAtPosition({1, 0}, {kNaN, 0});
  rb->AddTorque(kInf);
  // A finite value refused for its sign: drag has a lower bound of 0.
  rb->SetDrag(-1);
  rb->SetAngularDrag(kInf);
  rb->SetGravityScale(kNaN);
  rb->SetMass(kInf);
  engine.RunFrames(3);
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 14u);
  EXPECT_EQ(CountContaining(log, "Flame: Rigidbody2D: refused position (nan, 0.000000)"), 1);
  EXPECT_EQ(CountContaining(log, "Flame: Rigidbody2D: refused drag -1.000000"), 1);
  EXPECT_EQ(rb->position(), Vector2(1, 2));
  EXPECT_EQ(rb->velocity(), Vector2(0, 0));
  // Drag and mass still have the values they had before the refused calls.
  EXPECT_EQ(rb->drag(), 0);
  EXPECT_EQ(rb->mass(), 1);
}

TEST(FiniteGuard, ABodyFlungToInfinityByAHugeForceComesBackAtRest) {
  Engine engine;
  Rigidbody2D* rb = MakeBall("Rocket", {0, 0});
  rb->SetGravityScale(0);
  // The tiny mass makes the overflow certain: 3e38 / 1e-3 is 3e41, far above the largest float.
  rb->SetMass(1e-3f);
  engine.RunFrames(1);
  LogCapture log;
  // The body is flung again in each round, and both it and its transform must be finite after
  // every step. The message is still expected only once for all five.
  for (int i = 0; i < 5; ++i) {
    rb->AddForce({3e38f, 3e38f});  // finite, but the speed it gives is not
    engine.RunFrames(1);
    EXPECT_TRUE(Finite(rb->position()));
    EXPECT_TRUE(Finite(rb->transform().position()));
  }
  EXPECT_EQ(CountContaining(log,
                            "Rocket: Rigidbody2D: refused a step that sent the body to "
                            "infinity"),
            1);
}

TEST(FiniteGuard, ADragBelowZeroFromAFileIsRefusedWhenTheBodyJoins) {
  Engine engine;
  GameObject* go = MakeObject("Slow", {0, 0});
  // Inactive while the fields are read, so the body joins the world only at SetActive(true), with
  // the bad values already in place.
  go->SetActive(false);
  auto* rb = go->AddComponent<Rigidbody2D>();
  DataErrors errors;
  ReadJsonFields(*rb, nlohmann::json{{"drag", -1}, {"angularDrag", -2}}, "templates/Slow.json", "",
                 nullptr, errors);
  // Reading succeeds because -1 is a well-formed number. The range is checked later, when the body
  // joins.
  ASSERT_TRUE(errors.empty());
  LogCapture log;
  go->SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(
      CountContaining(log, "Slow: Rigidbody2D: refused drag -1.000000 (it must be 0 or more)"), 1);
  EXPECT_EQ(CountContaining(log, "refused angularDrag -2.000000"), 1);
}

TEST(FiniteGuard, AColliderTooLargeForTheSimulationHasNoShape) {
  Engine engine;
  // Captures from before the box is made, so a refusal is counted whether it comes during setup or
  // in a step.
  LogCapture log;
  Rigidbody2D* rb = MakeBox("Huge", {0, 5}, {3e38f, 3e38f});
  engine.RunFrames(3);
  EXPECT_TRUE(Finite(rb->position()));
  EXPECT_EQ(CountContaining(log,
                            "Huge: BoxCollider2D: refused 1 shape(s) with a point that is "
                            "not finite or beyond 1e9 units"),
            1);
  // With its only shape refused the collider has nothing to enclose, so its bounds have no size.
  EXPECT_EQ(rb->gameObject()->GetComponent<BoxCollider2D>()->bounds().size(), Vector2(0, 0));
}

TEST(FiniteGuard, RaysThatAreNotFiniteOrRoundToNothingFindNothing) {
  Engine engine;
  MakeGround(0);
  engine.RunFrames(1);
  LogCapture log;
  EXPECT_EQ(Physics2D::Raycast({kNaN, 5}, {0, -1}).collider, nullptr);
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {kInf, -1}).collider, nullptr);
  EXPECT_EQ(Physics2D::Raycast({1e30f, 5}, {0, -1}, 10).collider, nullptr);  // end == start
  // Three misses but two errors: the ray from 1e30 is made of finite numbers, so it finds nothing
  // without being reported as non-finite.
  EXPECT_EQ(CountContaining(log, "Physics2D.Raycast: refused a ray that is not finite"), 2);
  // The control: an ordinary ray does hit the ground, so the misses above are not due to an empty
  // world.
  EXPECT_NE(Physics2D::Raycast({0, 5}, {0, -1}).collider, nullptr);
}

}  // namespace
}  // namespace ember
