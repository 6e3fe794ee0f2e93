// What is drawn comes from the engine's lists of switched-on cameras, renderers and lights:
// switching a renderer off, destroying it or deactivating its object takes it out of the very
// next frame, switching it back on brings it back, the order things were switched on in never
// changes the drawing order, and a new engine starts with nothing in its lists.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/screen.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

class RenderRegistryTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    RenderSettings::SetLightingEnabled(false);
  }
  // A red square filling a 40x40 picture over a black background.
  SpriteRenderer* RedSquare() {
    AddCamera({0, 0, -10}, 0.5f);
    return AddSprite(MakeSprite("square", "sprites/Square.svg"), {0, 0, 0}, {1, 0, 0, 1});
  }
  bool RedShown() { return ColorNear(Pixel(20, 20), {1, 0, 0}); }
  bool BlackShown() { return ColorNear(Pixel(20, 20), {0, 0, 0}); }
};

struct SwitchCase {
  const char* name;
  std::function<void(SpriteRenderer*)> off;
  std::function<void(SpriteRenderer*)> on;  // empty when there is no way back
};

TEST_F(RenderRegistryTest, ARendererLeavesTheNextFrameWhenSwitchedOffAndComesBack) {
  const SwitchCase cases[] = {
      {"disabled", [](SpriteRenderer* r) { r->SetEnabled(false); },
       [](SpriteRenderer* r) { r->SetEnabled(true); }},
      {"object deactivated", [](SpriteRenderer* r) { r->gameObject()->SetActive(false); },
       [](SpriteRenderer* r) { r->gameObject()->SetActive(true); }},
      {"parent deactivated",
       [](SpriteRenderer* r) { r->transform().parent()->gameObject()->SetActive(false); },
       [](SpriteRenderer* r) { r->transform().parent()->gameObject()->SetActive(true); }},
      // Destroyed objects are gone from the frame they are destroyed in, though the engine
      // only takes them down at its end.
      {"object destroyed", [](SpriteRenderer* r) { Destroy(r->gameObject()); }, {}},
      {"parent destroyed",
       [](SpriteRenderer* r) { DestroyImmediate(r->transform().parent()->gameObject()); },
       {}},
      {"renderer destroyed at once", [](SpriteRenderer* r) { DestroyImmediate(r); }, {}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();  // one engine at a time
    engine_ = std::make_unique<Engine>();
    RenderSystem& system = Surface(40, 40);
    SpriteRenderer* square = RedSquare();
    square->transform().SetParent(&GameObject::Create("Parent")->transform());
    DrawOnce();
    ASSERT_TRUE(RedShown());
    EXPECT_EQ(system.stats().renderers, 1);

    c.off(square);
    DrawOnce();
    EXPECT_TRUE(BlackShown());
    EXPECT_EQ(system.stats().renderers, 0);
    if (!c.on) continue;
    c.on(square);
    DrawOnce();
    EXPECT_TRUE(RedShown());
    EXPECT_EQ(system.stats().renderers, 1);
  }
}

TEST_F(RenderRegistryTest, ADestroyedRendererIsDrawnUntilTheFrameEndsAndNeverAfter) {
  RenderSystem& system = Surface(40, 40);
  SpriteRenderer* square = RedSquare();
  DrawOnce();
  Destroy(square);  // a component goes at the end of the frame, its object stays
  DrawOnce();
  EXPECT_TRUE(RedShown());
  DrawOnce();
  EXPECT_TRUE(BlackShown());
  EXPECT_EQ(system.stats().renderers, 0);
}

TEST_F(RenderRegistryTest, SwitchingOnAgainDoesNotMoveARendererInTheDrawingOrder) {
  Surface(40, 40);
  SpriteRenderer* red = RedSquare();
  SpriteRenderer* blue =
      AddSprite(MakeSprite("square2", "sprites/Square.svg"), {0, 0, 0}, {0, 0, 1, 1});
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(20, 20), {0, 0, 1}));  // equal keys: the newer one on top
  // The older one joins the list last, yet stays underneath.
  red->SetEnabled(false);
  blue->SetEnabled(false);
  blue->SetEnabled(true);
  red->SetEnabled(true);
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(20, 20), {0, 0, 1}));
  red->gameObject()->SetActive(false);
  red->gameObject()->SetActive(true);
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(20, 20), {0, 0, 1}));
}

TEST_F(RenderRegistryTest, ALightSwitchedOffStopsLightingAndComesBack) {
  RenderSettings::SetLightingEnabled(true);
  RenderSystem& system = Surface(40, 40);
  RedSquare();
  // A blue light over a red square: where it counts, the square darkens to the ambient red.
  Light* light = AddLight({0, 0, 0}, {0, 0, 1, 1}, 5);
  DrawOnce();
  EXPECT_EQ(system.stats().lights, 1);
  Color lit = Pixel(20, 20);
  light->SetEnabled(false);
  DrawOnce();
  EXPECT_EQ(system.stats().lights, 0);
  EXPECT_LT(lit.r, 0.5f);
  EXPECT_GT(Pixel(20, 20).r, lit.r + 0.4f);  // with no light on, nothing is multiplied
  light->gameObject()->SetActive(false);
  light->SetEnabled(true);
  DrawOnce();
  EXPECT_EQ(system.stats().lights, 0);  // enabled, but its object is off
  light->gameObject()->SetActive(true);
  DrawOnce();
  EXPECT_EQ(system.stats().lights, 1);
  EXPECT_TRUE(ColorNear(Pixel(20, 20), lit));
}

TEST_F(RenderRegistryTest, ANewEngineStartsWithNothingToDraw) {
  Surface(40, 40);
  RedSquare();
  AddLight({0, 0, 0}, Color::white(), 5);
  DrawOnce();
  ASSERT_EQ(Camera::allCamerasCount(), 1);

  engine_.reset();
  engine_ = std::make_unique<Engine>();
  EXPECT_EQ(Camera::allCamerasCount(), 0);
  EXPECT_EQ(Camera::main(), nullptr);
  RenderSystem& system = Surface(40, 40);
  DrawOnce();
  EXPECT_EQ(system.stats().cameras, 0);
  EXPECT_EQ(system.stats().renderers, 0);
  EXPECT_EQ(system.stats().lights, 0);

  // The new engine's own members are drawn as usual.
  RedSquare();
  DrawOnce();
  EXPECT_EQ(system.stats().cameras, 1);
  EXPECT_EQ(system.stats().renderers, 1);
  EXPECT_TRUE(RedShown());
}

TEST_F(RenderRegistryTest, CamerasMapOntoTheSurfaceDrawnIntoWhateverTheScreenSays) {
  Surface(200, 100);
  EXPECT_EQ(Screen::width(), 200);  // the picture is the game's screen while it is drawn
  EXPECT_EQ(Screen::height(), 100);
  Camera* cam = AddCamera({0, 0, -10}, 0.5f, {1, 0, 0, 1});
  cam->rect = {0.5f, 0, 0.5f, 1};  // the right half
  Screen::SetSize(50, 50);         // a stale size must not move the viewport
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(150, 50), {1, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(60, 50), {0, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(40, 50), {0, 0, 0}));
}

}  // namespace
}  // namespace ember::test
