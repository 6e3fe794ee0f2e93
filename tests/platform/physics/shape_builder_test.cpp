// Outline geometry: convexity, ear clipping of concave outlines, and the mapping into a body's
// frame with scale and mirroring.
#include "platform/physics/shape_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ember {
namespace {

// Sums signed areas, so a piece wound clockwise would subtract from the total instead of adding to
// it. The area checks below therefore test winding as well as coverage.
float PiecesArea(const std::vector<ShapePiece>& pieces) {
  float area = 0;
  for (const ShapePiece& p : pieces)
    area += SignedArea(std::vector<Vector2>(p.points, p.points + p.count));
  return area;
}

TEST(ShapeBuilderTest, ConvexOutlineIsOnePiece) {
  ShapeBuilder b{ShapeFrame{}};
  // A counter-clockwise 2 by 1 rectangle. It is convex and has four corners, so it must come
  // through whole with its area of 2.
  b.AddPolygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  ASSERT_EQ(b.pieces().size(), 1u);
  EXPECT_EQ(b.pieces()[0].count, 4);
  EXPECT_FLOAT_EQ(PiecesArea(b.pieces()), 2);
}

TEST(ShapeBuilderTest, ClockwiseOutlinesAreTurnedAround) {
  ShapeBuilder b{ShapeFrame{}};
  // The same kind of rectangle listed clockwise, which has a signed area of -2. The builder has to
  // reverse the corner order for the sum to be positive.
  b.AddPolygon({{0, 0}, {0, 1}, {2, 1}, {2, 0}});
  ASSERT_EQ(b.pieces().size(), 1u);
  EXPECT_GT(PiecesArea(b.pieces()), 0);
}

TEST(ShapeBuilderTest, ConcaveAndLargeOutlinesAreSplitWithoutLosingArea) {
  // An L of area 3 and a 12-sided circle-like polygon (more corners than one piece holds).
  ShapeBuilder b{ShapeFrame{}};
  // The corner at (1, 1) turns inwards, so no single convex piece can cover this outline. The area
  // is 2 for the lower bar plus 1 for the upper square.
  b.AddPolygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  EXPECT_GT(b.pieces().size(), 1u);
  EXPECT_NEAR(PiecesArea(b.pieces()), 3, 1e-5f);
  for (const ShapePiece& p : b.pieces())
    EXPECT_TRUE(IsConvex(std::vector<Vector2>(p.points, p.points + p.count)));

  std::vector<Vector2> round;
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 6;
    round.push_back({std::cos(a), std::sin(a)});
  }
  ShapeBuilder c{ShapeFrame{}};
  c.AddPolygon(round);
  EXPECT_GT(c.pieces().size(), 1u);
  EXPECT_NEAR(PiecesArea(c.pieces()), SignedArea(round), 1e-4f);
}

TEST(ShapeBuilderTest, TriangulateCoversTheOutline) {
  std::vector<Vector2> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  std::vector<int> tris = Triangulate(u);
  // Ear clipping cuts off one corner at a time, so n corners give n - 2 triangles. Here 8 corners
  // give 6 triangles, or 18 indices.
  ASSERT_EQ(tris.size(), 3u * (u.size() - 2));
  float area = 0;
  for (std::size_t i = 0; i < tris.size(); i += 3)
    area += SignedArea({u[tris[i]], u[tris[i + 1]], u[tris[i + 2]]});
  // The U is a 3 by 3 square less a notch of 1 by 2, so both sides should be 7.
  EXPECT_NEAR(area, SignedArea(u), 1e-5f);
}

TEST(ShapeBuilderTest, DegenerateInputMakesNothing) {
  ShapeBuilder b{ShapeFrame{}};
  b.AddPolygon({{0, 0}, {1, 0}, {2, 0}});            // no area
  b.AddPolygon({{0, 0}, {0.001f, 0}, {0, 0.001f}});  // welded to a point
  b.AddPolygon({});
  b.AddCircle({0, 0}, 0);
  b.AddPolyline({{1, 1}, {1, 1}});
  b.AddBox({0, 0}, {0, 1});
  EXPECT_TRUE(b.pieces().empty());
}

TEST(ShapeBuilderTest, FrameScalesMovesAndMirrors) {
  ShapeFrame mirror;
  // A point maps to a * x + b * y + t. The axes (-2, 0) and (0, 1) have determinant -2, and the
  // negative sign is what makes the frame mirrored.
  mirror.a = {-2, 0};
  mirror.b = {0, 1};
  mirror.t = {5, 0};
  EXPECT_TRUE(mirror.mirrored());
  EXPECT_FLOAT_EQ(mirror.radiusScale(), 2);
  ShapeBuilder b{mirror};
  b.AddBox({1, 0}, {1, 1});
  b.AddCircle({1, 0}, 0.5f);
  ASSERT_EQ(b.pieces().size(), 2u);
  // The box has area 1 and the frame stretches x by 2, which gives 2. Mirroring reverses the
  // winding, so the builder must turn the corners round again.
  EXPECT_NEAR(PiecesArea({b.pieces()[0]}), 2, 1e-5f);  // still counter-clockwise
  // The centre (1, 0) maps to -2 * 1 + 5 = 3. The radius 0.5 is multiplied by the radius scale 2.
  EXPECT_EQ(b.pieces()[1].center, Vector2(3, 0));
  EXPECT_FLOAT_EQ(b.pieces()[1].radius, 1);
}

TEST(ShapeBuilderTest, PolylineMakesOneSegmentPerStep) {
  ShapeBuilder b{ShapeFrame{}};
  // The repeated (1, 0) is a step of no length and is left out, so three steps give two segments
  // and the second one still starts at (1, 0).
  b.AddPolyline({{0, 0}, {1, 0}, {1, 0}, {2, 1}});
  ASSERT_EQ(b.pieces().size(), 2u);
  EXPECT_EQ(b.pieces()[1].points[0], Vector2(1, 0));
  EXPECT_EQ(b.pieces()[1].points[1], Vector2(2, 1));
}

}  // namespace
}  // namespace ember
