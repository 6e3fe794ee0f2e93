// The debug overlay (F3): colliders green, triggers yellow, lines from game code, frame time;
// nothing of it while it is hidden.
#include <gtest/gtest.h>

#include "platform/physics/collider2d.h"
#include "platform/render/debug_draw.h"
#include "platform/render/debug_overlay.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

// Draws small scenes offscreen and counts matching pixels in single columns to see what the
// overlay added. SetUp turns lighting off after the base set-up, so colours can be compared as
// plain values. Both drawing tests rely on the overlay being hidden at first: they check that
// nothing shows, then make it visible and draw again. The frame line's text is tested separately,
// without a picture.
class DebugOverlayTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    RenderSettings::SetLightingEnabled(false);
  }
  // How many pixels in the column x (from y0 to y1) have the colour.
  int Count(Color c, int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += ColorNear(Pixel(x, y), c, 0.1f) ? 1 : 0;
    return n;
  }
};

TEST_F(DebugOverlayTest, CollidersAndTriggersShowOnlyWhileTheOverlayIsOn) {
  Surface(200, 200);
  AddCamera({0, 0, -10}, 1);  // 100 pixels per unit, origin in the middle
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().SetPosition({-0.5f, 0, 0});
  wall->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1});  // edges at x = -0.75 and -0.25
  GameObject* marker = GameObject::Create("Lane");
  marker->transform().SetPosition({0.5f, 0, 0});
  auto* trigger = marker->AddComponent<BoxCollider2D>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({0.5f, 1});  // edges at x = 0.25 and 0.75

  DrawOnce();
  EXPECT_EQ(Count(DebugOverlay::kColliderColor, 25, 60, 140), 0);
  DebugDraw::SetVisible(true);
  DrawOnce();
  EXPECT_GT(Count(DebugOverlay::kColliderColor, 25, 60, 140), 60) << "the wall's left edge";
  EXPECT_GT(Count(DebugOverlay::kTriggerColor, 175, 60, 140), 60) << "the trigger's right edge";
  EXPECT_EQ(Count(DebugOverlay::kTriggerColor, 25, 60, 140), 0);
  // At the bottom left, clear of the HUD's top row (the distance).
  EXPECT_GT(Count({1, 1, 1, 1}, 10, 150, 196), 0) << "the frame time in the bottom left";
  EXPECT_EQ(Count({1, 1, 1, 1}, 10, 0, 40), 0) << "nothing of it at the top";
}

TEST_F(DebugOverlayTest, GameCodeDrawsThroughPaintersAndLines) {
  Surface(200, 200);
  AddCamera({0, 0, -10}, 1);
  DebugDraw::Line({0, -1}, {0, 1}, {1, 0, 0, 1});
  EXPECT_TRUE(DebugDraw::lines().empty()) << "lines are dropped while the overlay is hidden";
  int painted = 0;
  // The lambda refers to the local painted, so it must not run after this test returns.
  int handle = DebugDraw::AddPainter([&] {
    ++painted;
    DebugDraw::Line({0.5f, -1}, {0.5f, 1}, {1, 0, 0, 1});
  });
  DrawOnce();
  EXPECT_EQ(painted, 0);
  DebugDraw::SetVisible(true);
  DrawOnce();
  EXPECT_EQ(painted, 1);
  // World x = 0.5 is column 150, and the line from y = -1 to 1 crosses all 100 rows counted.
  EXPECT_GT(Count({1, 0, 0, 1}, 150, 50, 150), 90);
  EXPECT_TRUE(DebugDraw::lines().empty()) << "a frame's lines are gone after it is drawn";
  DebugDraw::RemovePainter(handle);
  DrawOnce();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(Count({1, 0, 0, 1}, 150, 50, 150), 0);
}

TEST(DebugOverlayTextTest, TheFrameLineShowsAFinishedFramesFigures) {
  RenderStats stats;
  stats.drawSeconds = 0.0034;
  stats.renderers = 212;
  stats.lights = 3;
  stats.shadows = 2;
  // The second argument is the frame time in seconds: 0.02 gives 20.0 ms and 1 / 0.02 = 50 fps.
  EXPECT_EQ(DebugOverlay::FrameTimeText(stats, 0.02f),
            "20.0 ms (50 fps)  draw 3.4 ms  212 drawn, 3 lights, 2 shadows");
  EXPECT_EQ(DebugOverlay::FrameTimeText(RenderStats{}, 0),
            "0.0 ms (0 fps)  draw 0.0 ms  0 drawn, 0 lights, 0 shadows")
      << "no frame yet: no division by zero";
}

}  // namespace
}  // namespace ember::test
