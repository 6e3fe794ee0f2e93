// What single renderers put on the offscreen picture: sprites (tint, alpha, flips, SVG sharp at
// the size drawn), meshes, text with å ä ö, and the costs each quality level switches.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "platform/engine/debug.h"
#include "platform/render/font_cache.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/text.h"
#include "platform/render/texture_cache.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

class DrawingTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    RenderSettings::SetLightingEnabled(false);  // plain colours unless a test lights
  }
};

TEST_F(DrawingTest, SpritesAreTintedAndBlendedOverWhatIsBehind) {
  Surface(100, 100);
  AddCamera({0, 0, -10}, 0.5f, {0, 0, 0, 1});  // one unit fills the picture
  Sprite* square = MakeSprite("square", "sprites/Square.svg");
  AddSprite(square, {0, 0, 1}, {1, 0, 0, 1});
  SpriteRenderer* front =
      AddSprite(square, {0.5f, 0, 0}, {0, 0, 1, 0.5f});  // covers the right half
  front->sortingOrder = 1;
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(20, 50), {1, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(80, 50), {0.5f, 0, 0.5f}));
  front->sortingOrder = -1;  // now behind the red one
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(80, 50), {1, 0, 0}));
}

TEST_F(DrawingTest, PngPicturesDrawAsTheyAreAndFlipSideways) {
  Surface(80, 80);
  AddCamera({0, 0, -10}, 0.5f);
  // An 8x8 picture, red on the left, blue on the right, at 8 pixels per unit.
  sprites_.push_back(
      Sprite::Create("redblue", "sprites/RedBlue.png", Rect{0, 0, 8, 8}, {0.5f, 0.5f}, 8));
  SpriteRenderer* r = AddSprite(sprites_.back().get(), {0, 0, 0});
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(10, 40), {1, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(70, 40), {0, 0, 1}));
  r->flipX = true;
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(10, 40), {0, 0, 1}));
  EXPECT_TRUE(ColorNear(Pixel(70, 40), {1, 0, 0}));
  // A region of the picture: only its right half, stretched over the same size.
  r->flipX = false;
  sprites_.back()->SetRect(Rect{4, 0, 4, 8});
  sprites_.back()->SetPixelsPerUnit(4);
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(10, 40), {0, 0, 1}));
}

TEST_F(DrawingTest, FlipsMirrorTheSpriteAroundItsPivot) {
  Surface(100, 100);
  AddCamera({0, 0, -10}, 0.5f);
  Sprite* badge = MakeSprite("badge", "sprites/Badge.svg");
  SpriteRenderer* r = AddSprite(badge, {0, 0, 0});
  DrawOnce();
  Color top = Pixel(50, 12), bottom = Pixel(50, 88);
  EXPECT_GT(top.g, bottom.g + 0.2f) << "the gradient runs yellow at the top to red below";
  r->flipY = true;
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(50, 12), bottom, 0.05f));
  EXPECT_TRUE(ColorNear(Pixel(50, 88), top, 0.05f));
  // A mirroring scale shows the same picture as the flip (drawn as triangles, not a rectangle).
  r->flipY = false;
  r->transform().SetLocalScale({1, -1, 1});
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(50, 12), bottom, 0.05f));
  EXPECT_TRUE(ColorNear(Pixel(50, 88), top, 0.05f));
  // Turned half a turn: upside down again, drawn as a rectangle.
  r->transform().SetLocalScale({1, 1, 1});
  r->transform().SetRotation(180);
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(50, 12), bottom, 0.05f));
}

TEST_F(DrawingTest, SvgPicturesAreRasterisedAtTheSizeTheyAreDrawn) {
  RenderSystem& system = Surface(400, 400);
  Camera* cam = AddCamera({0, 0, -10}, 0.5f);  // 400 pixels per unit: the 100-pixel file drawn 4x
  AddSprite(MakeSprite("badge", "sprites/Badge.svg"), {0, 0, 0});
  DrawOnce();
  const Picture* p = system.textures().Get("sprites/Badge.svg", 4);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 400);
  EXPECT_EQ(system.textures().size(), 1u) << "the drawn size was the one rasterised";
  // Drawn at another size for a long while, the first size is let go.
  cam->orthographicSize = 1;
  engine_->RunFrames(TextureCache::kUnusedFramesKept + 2);
  EXPECT_EQ(system.textures().size(), 1u);
  EXPECT_EQ(system.textures().Get("sprites/Badge.svg", 2)->width, 200);
  EXPECT_FLOAT_EQ(TextureCache::BucketScale(1), 1);
  EXPECT_GE(TextureCache::BucketScale(1.1f), 1.1f);
  EXPECT_LT(TextureCache::BucketScale(1.1f), 1.25f);
}

TEST_F(DrawingTest, APictureOutsideTheAssetsIsRefused) {
  RenderSystem& system = Surface(10, 10);
  LogCapture log;
  EXPECT_EQ(system.textures().Get("../../etc/passwd.png", 1), nullptr);
  EXPECT_EQ(system.textures().Get("sprites/NoSuchFile.svg", 1), nullptr);
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 2u);
  EXPECT_EQ(system.textures().Get("sprites/NoSuchFile.svg", 1), nullptr);
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 2u) << "a missing picture is reported once";
}

TEST_F(DrawingTest, MeshesDrawTheirTrianglesWithVertexColours) {
  Surface(100, 100);
  AddCamera({0, 0, -10}, 0.5f);
  Mesh* quad = MakeMesh({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
                        {0, 1, 2, 0, 2, 3}, std::vector<Color>(4, Color{0, 1, 0, 1}));
  MeshRenderer* r = AddMesh(quad, {0.5f, 0, 0});  // the right half
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(75, 50), {0, 1, 0}));
  EXPECT_TRUE(ColorNear(Pixel(25, 50), {0, 0, 0}));
  r->shadowCastingMode = ShadowCastingMode::ShadowsOnly;  // invisible, only its shadow shows
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(75, 50), {0, 0, 0}));
  quad->SetTriangles({0, 1, 9});  // a broken mesh is skipped, not drawn wrong
  r->shadowCastingMode = ShadowCastingMode::Off;
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(75, 50), {0, 0, 0}));
}

TEST_F(DrawingTest, SwedishLettersHaveGlyphsAndTextDraws) {
  std::string file = FontCache::FindFontFile("DejaVu Sans", false);
  ASSERT_FALSE(file.empty()) << "fontconfig finds no DejaVu Sans";
  RenderSystem& system = Surface(200, 60);
  FontCache fonts(system.renderer());
  TTF_Font* font = fonts.Font("DejaVu Sans", false, 24);
  ASSERT_NE(font, nullptr);
  for (Uint32 ch : {U'å', U'ä', U'ö', U'Å', U'Ä', U'Ö'})
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch));

  AddCamera({0, 0, -10}, 0.3f);
  auto* text = GameObject::Create("Label")->AddComponent<Text>();
  text->text = "åäö";
  text->space = TextSpace::Screen;
  text->fontSize = 300;  // on the 720-high reference screen: 25 of these 60 pixels
  text->color = {1, 1, 0, 1};
  text->transform().SetPosition({100, 100, 0});
  DrawOnce();
  int lit = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) lit += Pixel(x, y).r > 0.5f ? 1 : 0;
  EXPECT_GT(lit, 50);
}

TEST_F(DrawingTest, AlignmentAndLineSpacingPlaceTheLines) {
  Surface(400, 200);
  AddCamera({0, 0, -10}, 1);
  auto* text = GameObject::Create("Label")->AddComponent<Text>();
  text->text = "Hej\nHej";
  text->space = TextSpace::Screen;
  text->fontSize = 40;
  text->alignment = TextAnchor::UpperRight;
  // The reference screen is 720 high: 200 pixels of picture show 200/720 of it.
  text->transform().SetPosition({400 * 720.f / 200, 0, 0});
  auto inkRows = [&] {
    std::vector<int> rows;
    for (int y = 0; y < 200; ++y) {
      bool ink = false;
      for (int x = 0; x < 400 && !ink; ++x) ink = Pixel(x, y).r > 0.5f;
      if (ink) rows.push_back(y);
    }
    return rows;
  };
  auto inkLeft = [&] {
    for (int x = 0; x < 400; ++x)
      for (int y = 0; y < 200; ++y)
        if (Pixel(x, y).r > 0.5f) return x;
    return -1;
  };
  DrawOnce();
  std::vector<int> single = inkRows();
  ASSERT_FALSE(single.empty());
  EXPECT_GT(inkLeft(), 300) << "right-aligned text ends at the right edge";
  text->lineSpacing = 2;
  DrawOnce();
  std::vector<int> wide = inkRows();
  EXPECT_GT(wide.back() - wide.front(), single.back() - single.front() + 5);
}

// Costs the quality levels switch: shadows, light-map size, post-processing.
class QualityTest : public RenderFixture {
 protected:
  void BuildShadowScene() {
    Surface(160, 80);
    AddCamera({0, 0, -10}, 1);  // 4 x 2 units
    SpriteRenderer* wall = AddSprite(MakeSprite("wall", "sprites/Square.svg"), {0, 0, 5});
    wall->transform().SetLocalScale({4, 2, 1});
    Mesh* box =
        MakeMesh({{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}}, {0, 1, 2, 0, 2, 3});
    AddMesh(box, {0, 0, 0}, true);
    light_ = AddLight({-1, 0, 0}, {1, 1, 1}, 3, 1, LightShadows::Hard);
  }
  float Brightness(int x, int y) {
    Color c = Pixel(x, y);
    return (c.r + c.g + c.b) / 3;
  }
  Light* light_ = nullptr;
};

TEST_F(QualityTest, ShadowsFallAwayFromTheLightExceptOnLow) {
  BuildShadowScene();
  // Behind the box (x = 0.6), and as far from the light 30 degrees off its line.
  auto behind = [&] { return Brightness(104, 40); };
  auto beside = [&] { return Brightness(95, 8); };
  for (const char* level : {"Ultra", "Medium"}) {
    QualitySettings::SetQualityLevel(QualitySettings::IndexOf(level));
    DrawOnce();
    EXPECT_LT(behind(), beside() - 0.15f) << level;
  }
  QualitySettings::SetQualityLevel(QualitySettings::IndexOf("Low"));
  DrawOnce();
  EXPECT_NEAR(behind(), beside(), 0.03f) << "Low draws no shadows";
  light_->shadows = LightShadows::None;  // a light without shadows never casts any
  QualitySettings::SetQualityLevel(0);
  DrawOnce();
  EXPECT_NEAR(behind(), beside(), 0.03f);
}

TEST_F(QualityTest, TheForwardPathLightsOnlyTheNearestLights) {
  RenderSystem& system = Surface(100, 100);
  Camera* cam = AddCamera({0, 0, -10}, 1);
  SpriteRenderer* wall = AddSprite(MakeSprite("wall", "sprites/Square.svg"), {0, 0, 5});
  wall->transform().SetLocalScale({2, 2, 1});
  RenderSettings::SetAmbientLight({0, 0, 0, 1});
  system.maxForwardLights = 1;
  AddLight({-0.2f, 0, 0}, {1, 0, 0}, 0.5f);
  AddLight({0.8f, 0, 0}, {0, 0, 1}, 0.5f);  // further from the view's centre
  cam->renderingPath = RenderingPath::Forward;
  cam->allowHDR = false;
  DrawOnce();
  EXPECT_GT(Pixel(40, 50).r, 0.5f);
  EXPECT_LT(Pixel(90, 50).b, 0.05f) << "the second light is over the forward limit";
  cam->renderingPath = RenderingPath::DeferredShading;
  DrawOnce();
  EXPECT_GT(Pixel(90, 50).b, 0.3f);
}

TEST_F(QualityTest, PostProcessingRunsOnlyWhereTheLevelAllowsIt) {
  Surface(100, 100);
  Camera* cam = AddCamera({0, 0, -10}, 1, {0.5f, 0.5f, 0.5f, 1});
  RenderSettings::SetLightingEnabled(false);
  auto* layer = cam->gameObject()->AddComponent<PostProcessLayer>();
  layer->bloomIntensity = 0;
  layer->vignette = 1;
  DrawOnce();
  EXPECT_LT(Brightness(1, 1), Brightness(50, 50) - 0.2f) << "the vignette darkens the corners";
  QualitySettings::SetQualityLevel(QualitySettings::IndexOf("Low"));
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(1, 1), Pixel(50, 50), 0.01f));
  QualitySettings::SetQualityLevel(0);
  layer->SetEnabled(false);
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(1, 1), Pixel(50, 50), 0.01f));
}

TEST(QualitySettingsTest, LevelsAreFoundByExactName) {
  Engine engine;  // the chosen level is its own
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Ultra", "Medium", "Low"}));
  EXPECT_EQ(QualitySettings::IndexOf("Medium"), 1);
  EXPECT_EQ(QualitySettings::IndexOf("medium"), -1);
  QualitySettings::SetQualityLevel(2);
  QualitySettings::SetQualityLevel(7);  // ignored
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_FALSE(QualitySettings::current().shadows);
}

}  // namespace
}  // namespace ember::test
