// The example scene from assets/ drawn offscreen: it loads, and the flame lights its corner of
// the dim school while the desk throws a shadow away from it.
#include <gtest/gtest.h>

#include "platform/data/asset_paths.h"
#include "platform/scenes/scene_manager.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

class ExampleSceneTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    SetAssetRoot(EMBER_ASSETS_DIR);
  }
  float Brightness(int x, int y) {
    Color c = Pixel(x, y);
    return (c.r + c.g + c.b) / 3;
  }
};

TEST_F(ExampleSceneTest, TheFlameLightsTheSchoolAndTheDeskCastsAShadow) {
  Surface(640, 360);
  ASSERT_NE(SceneManager::LoadScene("Example"), kNoScene);
  DrawOnce();
  Result<void> saved = surface_->SavePng(std::string(EMBER_BINARY_DIR) + "/example_scene.png");
  ASSERT_TRUE(saved) << saved.error();
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  auto px = [&](Vector3 world) {
    Vector3 s = cam->WorldToScreenPoint(world);
    return std::pair<int, int>(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // The flame is the warmest, brightest thing: red well above blue.
  auto [fx, fy] = px({-1.4f, 0.7f, 0});
  Color flame{0, 0, 0, 0};
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -12; dx <= 12; ++dx) flame = flame + Pixel(fx + dx, fy + dy) * (1.f / 625);
  EXPECT_GT(flame.r, 0.8f);
  EXPECT_GT(flame.r, flame.b + 0.3f);
  // Beside the desk on the flame's side the wall is lit; just behind it, in its shadow, dark.
  float lit = Brightness(px({2.0f, -0.6f, 0}).first, px({2.0f, -0.6f, 0}).second);
  float shadowed = Brightness(px({4.6f, -0.6f, 0}).first, px({4.6f, -0.6f, 0}).second);
  EXPECT_LT(shadowed, lit * 0.8f);
}

}  // namespace
}  // namespace ember::test
