// A small offscreen scene compared with a picture checked by eye (golden/small_scene.png):
// an SVG sprite with a gradient, a rotated and tinted sprite, a mesh with vertex colours, a
// light over a dim ambient and the shadow of a shadow-only mesh. Pixels may differ by a little
// (rasteriser rounding); a few may differ more (edges).
// EMBER_UPDATE_GOLDEN=1 rewrites the picture; look at it before committing it.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "render_fixture.h"

namespace ember::test {
namespace {

constexpr int kChannelTolerance = 12;       // of 255
constexpr double kOffPixelsAllowed = 0.01;  // fraction of the picture

class GoldenTest : public RenderFixture {
 protected:
  void BuildSmallScene() {
    AddCamera({0, 0, -10}, 2, {0.1f, 0.12f, 0.2f, 1});
    SpriteRenderer* wall =
        AddSprite(MakeSprite("wall", "sprites/Square.svg"), {0, 0, 5}, {0.35f, 0.42f, 0.55f, 1});
    wall->transform().SetLocalScale({6, 4, 1});
    wall->SetSortingLayerName("Background");
    AddSprite(MakeSprite("badge", "sprites/Badge.svg"), {-1.6f, 0.6f, 0});
    SpriteRenderer* square = AddSprite(MakeSprite("square", "sprites/Square.svg", 200),
                                       {0.4f, 0.9f, 0}, {0.3f, 0.6f, 1, 0.7f});
    square->transform().SetRotation(30);
    square->sortingOrder = 2;
    Mesh* tri = MakeMesh({{-1, -1.6f}, {0.6f, -1.6f}, {-0.2f, -0.4f}}, {0, 1, 2},
                         {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    AddMesh(tri, {0, 0, 0});
    // A wall to catch the light and a box whose shadow falls on it to the right.
    Mesh* box = MakeMesh({{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}},
                         {0, 1, 2, 0, 2, 3});
    AddMesh(box, {1.5f, -0.6f, 0}, true);
    AddLight({0.4f, -0.6f, 0}, {1, 0.8f, 0.5f}, 3.5f, 1, LightShadows::Hard);
  }
};

TEST_F(GoldenTest, TheSmallSceneLooksAsChecked) {
  Surface(120, 80);
  BuildSmallScene();
  DrawOnce();
  std::string golden =
      std::string(EMBER_SOURCE_DIR) + "/tests/platform/render/golden/small_scene.png";
  std::string actualFile = std::string(EMBER_BINARY_DIR) + "/golden_small_scene_actual.png";
  Result<void> saved = surface_->SavePng(actualFile);
  ASSERT_TRUE(saved) << saved.error();
  if (std::getenv("EMBER_UPDATE_GOLDEN")) {
    saved = surface_->SavePng(golden);
    ASSERT_TRUE(saved) << saved.error();
  }

  SDL_Surface* loaded = IMG_Load(golden.c_str());
  ASSERT_NE(loaded, nullptr) << "no golden picture; run with EMBER_UPDATE_GOLDEN=1 and check "
                             << actualFile << " by eye";
  SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(expected->w, surface_->width());
  ASSERT_EQ(expected->h, surface_->height());
  int off = 0, worst = 0;
  for (int y = 0; y < expected->h; ++y) {
    for (int x = 0; x < expected->w; ++x) {
      Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(expected->pixels) +
                                                 y * expected->pitch)[x];
      Uint8 r, g, b, a;
      SDL_GetRGBA(p, expected->format, &r, &g, &b, &a);
      Color got = Pixel(x, y);
      int d = std::max({std::abs(static_cast<int>(got.r * 255 + 0.5f) - r),
                        std::abs(static_cast<int>(got.g * 255 + 0.5f) - g),
                        std::abs(static_cast<int>(got.b * 255 + 0.5f) - b)});
      worst = std::max(worst, d);
      if (d > kChannelTolerance) ++off;
    }
  }
  SDL_FreeSurface(expected);
  double fraction = static_cast<double>(off) / (surface_->width() * surface_->height());
  EXPECT_LE(fraction, kOffPixelsAllowed)
      << off << " pixels differ by more than " << kChannelTolerance << " (worst " << worst
      << "); see " << actualFile;
}

}  // namespace
}  // namespace ember::test
