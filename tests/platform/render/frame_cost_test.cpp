// What a frame costs in pixels filled, and that saving them keeps the picture: the fill count,
// opaque scenery hiding what lies behind it (but not what shows through its holes), the first
// shadowed light drawn straight into the light map, the lower levels filling less, and SVGs
// drawn at one steady size getting a picture of exactly that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/debug_overlay.h"
#include "platform/render/occlusion_grid.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/texture_cache.h"
#include "platform/render/vignette.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

class FrameCostTest : public RenderFixture {
 protected:
  float Brightness(int x, int y) {
    Color c = Pixel(x, y);
    return (c.r + c.g + c.b) / 3;
  }
};

TEST_F(FrameCostTest, TheFillCountIsTheAreaOfWhatIsDrawn) {
  struct Case {
    const char* what;
    float alpha;      // of a square sprite in the middle of the view
    float size;       // its side in units (the view is two units across)
    double expected;  // screens filled
  };
  const Case cases[] = {
      {"the background alone", 0, 0, 1.0},
      {"a translucent quarter over the background", 0.5f, 1, 1.25},
      {"an opaque square over all of it hides the background", 1, 2, 1.0},
      {"an opaque square bigger than the view is cut to it", 1, 3, 1.0},
  };
  for (const Case& c : cases) {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    RenderSystem& system = Surface(100, 100);
    RenderSettings::SetLightingEnabled(false);
    AddCamera({0, 0, -10}, 1);
    if (c.size > 0)
      AddSprite(MakeSprite("square", "sprites/Square.svg"), {0, 0, 0}, {1, 1, 1, c.alpha})
          ->transform()
          .SetLocalScale({c.size, c.size, 1});
    DrawOnce();
    EXPECT_NEAR(system.stats().screenPasses, c.expected, 0.03) << c.what;
    EXPECT_NEAR(system.stats().worldPasses, c.expected, 0.03) << c.what;
  }
}

TEST_F(FrameCostTest, OpaqueSceneryHidesWhatIsBehindItButNotWhatShowsThroughItsHoles) {
  RenderSystem& system = Surface(400, 400);
  RenderSettings::SetLightingEnabled(false);
  AddCamera({0, 0, -10}, 1, {0, 1, 0, 1});  // green wherever nothing is drawn
  SpriteRenderer* sky = AddSprite(MakeSprite("sky", "sprites/Square.svg"), {0, 0, 0}, {1, 0, 0, 1});
  sky->transform().SetLocalScale({2, 2, 1});
  sky->sortingOrder = 0;
  // The frame is opaque but for a hole over the middle fifth of its sides (160 x 160 pixels).
  SpriteRenderer* wall = AddSprite(MakeSprite("wall", "sprites/Frame.svg"), {0, 0, 0});
  wall->transform().SetLocalScale({2, 2, 1});
  wall->sortingOrder = 1;
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(200, 200), {1, 0, 0})) << "the sky through the hole";
  EXPECT_TRUE(ColorNear(Pixel(125, 200), {1, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(20, 20), {0.2f, 0.333f, 0.667f}, 0.02f)) << "the wall";
  EXPECT_TRUE(ColorNear(Pixel(100, 200), {0.2f, 0.333f, 0.667f}, 0.02f));
  // Drawn whole, the background, the sky and the wall would be three screens.
  EXPECT_LT(system.stats().worldPasses, 1.0 + 0.16 + 0.2);
  EXPECT_GE(system.stats().worldPasses, 1.0 + 0.16);

  // Translucent, the wall hides nothing.
  wall->color = {1, 1, 1, 0.9f};
  DrawOnce();
  EXPECT_NEAR(system.stats().worldPasses, 2.0, 0.05) << "the sky is drawn whole (no background)";
}

TEST(OcclusionGridTest, OnlyTilesUnderOpaqueCellsWithATexelToSpareAreCovered) {
  // A picture of 64 x 64 texels in cells of 8, with a hole of cells 3 and 4 each way (texels
  // 24 to 40), copied at twice its size over a grid of 128 x 128 pixels.
  Picture picture;
  picture.cellsX = picture.cellsY = 8;
  picture.opaqueCells.assign(64, 1);
  for (int y : {3, 4})
    for (int x : {3, 4}) picture.opaqueCells[static_cast<std::size_t>(y * 8 + x)] = 0;
  OcclusionGrid grid;
  grid.Reset(128, 128);
  std::vector<SDL_Rect> open;
  EXPECT_EQ(grid.Visible({0, 0, 128, 128}, open), OcclusionGrid::Visibility::Whole);
  grid.Cover(picture, {0, 0, 64, 64}, {0, 0, 128, 128}, false, false);
  EXPECT_EQ(grid.Visible({0, 0, 16, 16}, open), OcclusionGrid::Visibility::Hidden);
  EXPECT_EQ(grid.Visible({56, 56, 16, 16}, open), OcclusionGrid::Visibility::Whole)
      << "inside the hole";
  // The tiles beside the hole stay open too: filtering may blend the hole into them.
  ASSERT_EQ(grid.Visible({0, 0, 128, 128}, open), OcclusionGrid::Visibility::Partly);
  ASSERT_EQ(open.size(), 1u) << "the open tiles are merged into one rectangle";
  EXPECT_EQ(open[0].x, 32);
  EXPECT_EQ(open[0].y, 32);
  EXPECT_EQ(open[0].w, 64);
  EXPECT_EQ(open[0].h, 64);
  // The open parts are cut to what was asked about.
  ASSERT_EQ(grid.Visible({40, 0, 10, 128}, open), OcclusionGrid::Visibility::Partly);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].x, 40);
  EXPECT_EQ(open[0].w, 10);
  EXPECT_EQ(open[0].y, 32);
  EXPECT_EQ(open[0].h, 64);
}

TEST(OcclusionGridTest, ACopyOffTheWholePixelsOrFlippedCoversOnlyWhatItSurelyFills) {
  Picture picture;
  picture.cellsX = picture.cellsY = 4;
  picture.opaqueCells.assign(16, 1);
  picture.opaqueCells[0] = 0;  // the top left corner is see-through
  OcclusionGrid grid;
  grid.Reset(64, 64);
  std::vector<SDL_Rect> open;
  // Half a tile in from the left: the first column of tiles is not filled to its edge.
  grid.Cover(picture, {0, 0, 32, 32}, {8, 0, 56, 64}, false, false);
  EXPECT_EQ(grid.Visible({0, 32, 16, 16}, open), OcclusionGrid::Visibility::Whole);
  grid.Reset(64, 64);
  // Flipped both ways, the see-through corner lands bottom right.
  grid.Cover(picture, {0, 0, 32, 32}, {0, 0, 64, 64}, true, true);
  EXPECT_EQ(grid.Visible({48, 48, 16, 16}, open), OcclusionGrid::Visibility::Whole);
  EXPECT_EQ(grid.Visible({0, 0, 16, 16}, open), OcclusionGrid::Visibility::Hidden);
}

// The first shadowed light is drawn straight onto the ambient colour of the light map: its
// shadow must leave that colour, and every other light, behind.
TEST_F(FrameCostTest, AShadowLeavesTheAmbientAndTheOtherLightsBehind) {
  for (bool shadowedFirst : {true, false}) {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    Surface(160, 80);
    AddCamera({0, 0, -10}, 1);
    SpriteRenderer* wall = AddSprite(MakeSprite("wall", "sprites/Square.svg"), {0, 0, 5});
    wall->transform().SetLocalScale({4, 2, 1});
    Mesh* box =
        MakeMesh({{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}}, {0, 1, 2, 0, 2, 3});
    AddMesh(box, {0, 0, 0}, true);
    Light* shadowed = nullptr;
    if (shadowedFirst) shadowed = AddLight({-1, 0, 0}, {1, 1, 1}, 3, 1, LightShadows::Hard);
    Light* other = AddLight({0.6f, 0.9f, 0}, {0.2f, 0.3f, 1}, 3);
    if (!shadowedFirst) shadowed = AddLight({-1, 0, 0}, {1, 1, 1}, 3, 1, LightShadows::Hard);
    DrawOnce();
    Color behind = Pixel(104, 40);
    // Without the shadowed light the place behind the box is lit just the same.
    shadowed->intensity = 0;
    DrawOnce();
    EXPECT_TRUE(ColorNear(behind, Pixel(104, 40), 0.03f))
        << "shadowed light first: " << shadowedFirst;
    EXPECT_GT(Brightness(104, 40), 0.3f) << "ambient and the other light";
    other->intensity = 0;
    shadowed->intensity = 1;
    DrawOnce();
    EXPECT_TRUE(ColorNear(Pixel(104, 40), RenderSettings::ambientLight(), 0.03f))
        << "in the shadow alone: the ambient colour";
  }
}

TEST_F(FrameCostTest, TheLowerLevelsFillFewerPixelsForTheSamePicture) {
  RenderSystem& system = Surface(320, 180);
  Camera* cam = AddCamera({0, 0, -10}, 1, {0.1f, 0.1f, 0.2f, 1});
  auto* layer = cam->gameObject()->AddComponent<PostProcessLayer>();
  layer->vignette = 0.4f;
  AddSprite(MakeSprite("wall", "sprites/Square.svg"), {0, 0, 1}, {0.5f, 0.5f, 0.6f, 1})
      ->transform()
      .SetLocalScale({4, 2, 1});
  AddSprite(MakeSprite("badge", "sprites/Badge.svg"), {0.3f, 0, 0});
  AddLight({0, 0, 0}, {1, 0.7f, 0.4f}, 2, 1.2f, LightShadows::Soft);
  std::vector<double> passes;
  std::vector<Color> wall;  // lit, away from any edge
  for (const char* level : {"Ultra", "Medium", "Low"}) {
    QualitySettings::SetQualityLevel(QualitySettings::IndexOf(level));
    DrawOnce();
    passes.push_back(system.stats().screenPasses);
    wall.push_back(Pixel(100, 90));
  }
  EXPECT_GT(passes[0], passes[1]) << "Medium fills less than Ultra";
  EXPECT_GT(passes[1], passes[2]) << "Low fills less than Medium";
  EXPECT_LE(passes[1], 2.5);
  EXPECT_LE(passes[2], 2.0);
  // Medium's smaller world looks the same where the picture is flat; Low has no bloom.
  EXPECT_TRUE(ColorNear(wall[0], wall[1], 0.03f));
  EXPECT_LT(wall[2].g, wall[0].g - 0.05f);
}

TEST_F(FrameCostTest, TheVignetteDarkensTheCornersAlsoWhenItGoesIntoTheLightMap) {
  Surface(100, 100);
  Camera* cam = AddCamera({0, 0, -10}, 1, {0.8f, 0.8f, 0.8f, 1});
  RenderSettings::SetAmbientLight({1, 1, 1, 1});  // the light map leaves the picture as it is
  AddLight({0, 0, 0}, {1, 1, 1}, 0.1f);
  auto* layer = cam->gameObject()->AddComponent<PostProcessLayer>();
  layer->bloomIntensity = 0;
  layer->vignette = 1;
  DrawOnce();
  float corner = Brightness(1, 1), middle = Brightness(50, 50);
  EXPECT_LT(corner, middle - 0.2f);
  // As deep as where the ring is drawn over the picture.
  EXPECT_NEAR(1 - corner / middle, VignetteDarkening(1, 1, 100, 100, 1), 0.12f);
  EXPECT_FLOAT_EQ(VignetteDarkening(50, 50, 100, 100, 1), 0);
}

TEST_F(FrameCostTest, AnSvgDrawnAtOneSizeGetsAPictureOfExactlyThatSize) {
  RenderSystem& system = Surface(400, 400);
  // 444.4 pixels per unit: the 100-pixel file is drawn 444 pixels wide, between two steps.
  Camera* cam = AddCamera({0, 0, -10}, 0.45f);
  AddSprite(MakeSprite("badge", "sprites/Badge.svg"), {0, 0, 0});
  DrawOnce();
  Color first = Pixel(200, 130);
  const float scale = 400 / 0.9f / 100;
  EXPECT_GT(system.textures().Get("sprites/Badge.svg", scale)->width, 444) << "a step above";
  engine_->RunFrames(TextureCache::kSteadyFrames + 1);
  const Picture* exact = system.textures().Get("sprites/Badge.svg", scale);
  EXPECT_EQ(exact->width, 444);
  EXPECT_TRUE(exact->exact);
  EXPECT_TRUE(ColorNear(Pixel(200, 130), first, 0.05f)) << "the same picture, sharper";
  // A size that changes every frame never settles.
  std::size_t pictures = system.textures().size();
  for (int i = 0; i < TextureCache::kSteadyFrames + 1; ++i) {
    cam->orthographicSize = i % 2 ? 0.3f : 0.31f;
    DrawOnce();
  }
  EXPECT_LE(system.textures().size(), pictures + 2) << "only the two steps' pictures";
}

TEST(FillTextTest, TheOverlayLineSaysWhereThePixelsWent) {
  RenderStats stats;
  stats.screenPasses = 2.5;
  stats.worldPasses = 1;
  stats.lightPasses = 0.75;
  stats.postPasses = 0.75;
  EXPECT_EQ(DebugOverlay::FillText(stats), "fill 2.50 screens: world 1.00, light 0.75, post 0.75");
}

}  // namespace
}  // namespace ember::test
