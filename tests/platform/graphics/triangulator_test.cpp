// Ear clipping: exact output for the unit square both ways round, the shape of the result for
// convex and concave outlines, and outlines that cannot be triangulated.
#include "platform/graphics/triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ember {
namespace {

using Outline = std::vector<Vector2>;

float SignedArea(Vector2 a, Vector2 b, Vector2 c) {
  return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

float OutlineArea(const Outline& p) {
  float a = 0;
  for (std::size_t i = p.size() - 1, j = 0; j < p.size(); i = j++)
    a += p[i].x * p[j].y - p[j].x * p[i].y;
  return 0.5f * a;
}

Outline Reversed(Outline p) {
  std::reverse(p.begin(), p.end());
  return p;
}

TEST(TriangulatorTest, UnitSquareComesOutTheSameClockwiseTrianglesEitherWayRound) {
  struct Case {
    const char* name;
    Outline points;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {3, 2, 1, 1, 0, 3}},
      {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Triangulator(c.points).Triangulate(), c.expected);
  }
}

// For every simple outline, whichever way it runs: n - 2 triangles, all clockwise, covering
// exactly the outline's area (no overlap, no gap).
TEST(TriangulatorTest, SimpleOutlinesGiveNMinusTwoClockwiseTrianglesThatTileThem) {
  struct Case {
    const char* name;
    Outline points;
  };
  const Case cases[] = {
      {"triangle", {{0, 0}, {2, 0}, {1, 1.5f}}},
      {"pentagon", {{0, 0}, {2, 0}, {2.6f, 1.5f}, {1, 2.6f}, {-0.6f, 1.5f}}},
      {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"comb",
       {{0, 0},
        {5, 0},
        {5, 2},
        {4, 2},
        {4, 1},
        {3, 1},
        {3, 2},
        {2, 2},
        {2, 1},
        {1, 1},
        {1, 2},
        {0, 2}}},
      {"star",
       {{0, 3},
        {0.7f, 1},
        {2.8f, 1},
        {1.1f, -0.3f},
        {1.8f, -2.4f},
        {0, -1.1f},
        {-1.8f, -2.4f},
        {-1.1f, -0.3f},
        {-2.8f, 1},
        {-0.7f, 1}}},
  };
  for (const Case& c : cases) {
    for (const Outline& outline : {c.points, Reversed(c.points)}) {
      SCOPED_TRACE(std::string(c.name) + (OutlineArea(outline) > 0 ? " ccw" : " cw"));
      const std::vector<int> tris = Triangulator(outline).Triangulate();
      const int n = static_cast<int>(outline.size());
      ASSERT_EQ(tris.size(), static_cast<std::size_t>(3 * (n - 2)));
      float covered = 0;
      for (std::size_t t = 0; t < tris.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
          ASSERT_GE(tris[t + k], 0);
          ASSERT_LT(tris[t + k], n);
        }
        const float area = SignedArea(outline[static_cast<std::size_t>(tris[t])],
                                      outline[static_cast<std::size_t>(tris[t + 1])],
                                      outline[static_cast<std::size_t>(tris[t + 2])]);
        EXPECT_LT(area, 0) << "triangle " << t / 3 << " is not clockwise";
        covered -= area;
      }
      EXPECT_NEAR(covered, std::fabs(OutlineArea(outline)), 1e-4f);
    }
  }
}

TEST(TriangulatorTest, TooFewOrFlatOutlinesGiveNoTriangles) {
  struct Case {
    const char* name;
    Outline points;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one point", {{1, 1}}},
      {"two points", {{0, 0}, {1, 0}}},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"one spot", {{1, 1}, {1, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Triangulator(c.points).Triangulate().empty());
  }
}

TEST(TriangulatorTest, CrossedOutlineStopsEarlyWithTheTrianglesFoundInTheirOwnOrder) {
  // A bow tie: one ear is clipped, then no corner is an ear any more. The partial list is not
  // turned around, so its triangle keeps the counter-clockwise order it was found in.
  const Outline bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  const std::vector<int> tris = Triangulator(bowTie).Triangulate();
  EXPECT_EQ(tris, (std::vector<int>{3, 2, 1}));
}

TEST(TriangulatorTest, KeepsItsOwnCopyOfThePoints) {
  Outline points{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Triangulator triangulator(points);
  points.clear();
  EXPECT_EQ(triangulator.Triangulate().size(), 6u);
}

}  // namespace
}  // namespace ember
