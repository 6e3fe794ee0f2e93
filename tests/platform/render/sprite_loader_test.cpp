// Sprites load from SVG and PNG files with an outline made from their opaque pixels.
#include <gtest/gtest.h>

#include "platform/data/asset_cache.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_outline.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

using SpriteLoaderTest = RenderFixture;

TEST_F(SpriteLoaderTest, AnSvgBecomesASpriteWithItsOutline) {
  DataErrors errors;
  std::string whyNot;
  // The path has no extension: the loader finds the .svg itself, and the sprite's name is the bare
  // file name.
  Sprite* badge = AssetCache::Current().Load<Sprite>("sprites/Badge", errors, whyNot);
  ASSERT_NE(badge, nullptr) << whyNot;
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(badge->name(), "Badge");
  EXPECT_EQ(badge->texture(), "sprites/Badge.svg");
  EXPECT_EQ(badge->rect(), (Rect{0, 0, 100, 100}));
  // 100 pixels making one unit means the sprite was loaded at 100 pixels per unit.
  EXPECT_EQ(badge->worldSize(), (Vector2{1, 1}));
  ASSERT_EQ(badge->GetPhysicsShapeCount(), 1);
  std::vector<Vector2> outline;
  EXPECT_GE(badge->GetPhysicsShape(0, outline), 4);
  EXPECT_LE(outline.size(), 16u);
  // The rounded square with its stroke spans about 0.91 units around the pivot.
  float minX = 1, maxX = -1;
  // minX and maxX start at the wrong ends, so the first point replaces both.
  for (Vector2 p : outline) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    EXPECT_LE(std::fabs(p.y), 0.5f);
  }
  EXPECT_NEAR(minX, -0.47f, 0.02f);
  EXPECT_NEAR(maxX, 0.47f, 0.02f);
  // There is only shape 0, so index 3 returns no points and must also empty the list the earlier
  // call filled.
  EXPECT_EQ(badge->GetPhysicsShape(3, outline), 0);
  EXPECT_TRUE(outline.empty());
}

TEST_F(SpriteLoaderTest, AMissingPictureLoadsNothing) {
  DataErrors errors;
  std::string whyNot;
  // Failure shows as a null sprite with the reason in whyNot.
  EXPECT_EQ(AssetCache::Current().Load<Sprite>("sprites/Nothing", errors, whyNot), nullptr);
  EXPECT_FALSE(whyNot.empty());
}

TEST(SpriteOutlineTest, TheOutlineIsTheHullOfTheOpaquePixelsAroundThePivot) {
  // A 4x4 picture with a 2x2 opaque block in its top-right quarter.
  std::vector<std::uint8_t> alpha(16, 0);
  // Sets indices 2, 3, 6 and 7; row 0 is the top of the picture.
  for (int y : {0, 1})
    for (int x : {2, 3}) alpha[static_cast<std::size_t>(y * 4 + x)] = 255;
  // The pivot lies at pixel (2, 2) and two pixels make a unit. The block's columns 2 to 4 become x
  // 0 to 1, and its rows 0 to 2, counted downwards, become y 1 to 0.
  std::vector<Vector2> outline = OutlineFromAlpha(alpha.data(), 4, 4, {0.5f, 0.5f}, 2);
  ASSERT_EQ(outline.size(), 4u);
  for (Vector2 p : outline) {
    EXPECT_TRUE(p.x == 0 || p.x == 1) << p.x;
    EXPECT_TRUE(p.y == 0 || p.y == 1) << p.y;
  }
  std::vector<std::uint8_t> clear(16, 0);
  // With no opaque pixel there is no outline.
  EXPECT_TRUE(OutlineFromAlpha(clear.data(), 4, 4, {0.5f, 0.5f}, 2).empty());
}

TEST(SpriteOutlineTest, SimplifyingDropsTheLeastImportantPointsFirst) {
  // Two points must go to reach four: (0.5, 1) lies exactly on its edge and (0.5, 0.01) only 0.01
  // off, while losing a corner would cut away half the square. The others keep their order.
  std::vector<Vector2> square = {{0, 0}, {0.5f, 0.01f}, {1, 0}, {1, 1}, {0.5f, 1}, {0, 1}};
  SimplifyPolygon(square, 4);
  EXPECT_EQ(square, (std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

}  // namespace
}  // namespace ember::test
