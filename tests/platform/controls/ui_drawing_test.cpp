// The canvases as drawn into an offscreen picture: image fills, canvas-group alpha, UI texts in
// their rectangles (and not again by the cameras), the text cache, and the focus outline.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/canvas.h"
#include "platform/controls/canvas_group.h"
#include "platform/controls/event_system.h"
#include "platform/controls/image.h"
#include "platform/controls/rect_transform.h"
#include "platform/controls/toggle.h"
#include "platform/controls/ui_painter.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/font_cache.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"

namespace ember::test {
namespace {

// Draws canvases through a real RenderSystem into a 200x100 offscreen picture and judges them by
// reading pixels back. Tests build elements under the fixture's canvas, run an engine frame with
// Draw, then probe single pixels or measure the box round the bright ones. The engine, surface and
// canvas live as long as one test, so a field changed between two draws shows its effect on the
// same objects. Cache tests also compare the font cache's rasterisation counter before and after a
// draw.
constexpr Color kRed{1, 0, 0, 1};

// Compares red, green and blue only; alpha is ignored. The tolerance absorbs rounding to 8-bit
// channels: half of white may be stored as 127 or 128, which is 0.498 or 0.502, and both count as
// 0.5.
bool Near(Color a, Color b, float tolerance = 0.05f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

// A 200x100 picture with a canvas laid out for exactly that size (one unit, one pixel).
class UiDrawingTest : public ::testing::Test {
 protected:
  // The surface comes first because the render system is built on its renderer. A failed ASSERT
  // here makes gtest skip the test body, so no test runs with a null surface.
  void SetUp() override {
    Result<std::unique_ptr<OffscreenSurface>> made = OffscreenSurface::Create(200, 100);
    ASSERT_TRUE(made) << made.error();
    surface = std::move(*made);
    system = engine.AddSystem<RenderSystem>(surface->renderer());
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->referenceResolution = {200, 100};
  }

  // With a zero sizeDelta the rectangle is exactly the area between the anchors. The default
  // anchors cover the whole parent, while {0, 0} to {0.5, 1} on the 200x100 canvas gives the left
  // 100 pixels at full height.
  RectTransform* Element(Component& parent, std::string name, Vector2 min = {0, 0},
                         Vector2 max = {1, 1}) {
    GameObject* go = GameObject::Create(std::move(name));
    go->transform().SetParent(&parent.transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = min;
    rt->anchorMax = max;
    rt->sizeDelta = {0, 0};
    return rt;
  }
  // Covers the whole picture, so a pixel that does not show the image tells about its fill, sprite
  // or alpha and not about its layout.
  Image* FullImage(Color color) {
    auto* image = Element(*canvas, "Image")->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
  }
  // The text gets a child object of its own, stretched over the parent, so the parent's rectangle
  // decides where it wraps and what it is aligned to.
  Text* TextIn(Component& parent, const std::string& s, TextAnchor alignment, int size = 24) {
    auto* text = Element(parent, "Text")->gameObject()->AddComponent<Text>();
    text->text = s;
    text->alignment = alignment;
    text->fontSize = size;
    return text;
  }
  // Field changes reach the picture only through a frame, so each change needs a Draw before its
  // pixels are read.
  void Draw() { engine.RunFrames(1); }
  Color Pixel(int x, int y) { return surface->PixelAt(x, y); }
  // The box around every pixel brighter than the background.
  Rect BrightBox() {
    // The minimums start above any coordinate and the maximums below, so the first bright pixel
    // sets all four. Only red is looked at: white text counts, pure blue and the black background
    // do not.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->height(); ++y)
      for (int x = 0; x < surface->width(); ++x)
        if (Pixel(x, y).r > 0.5f) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    // Nothing bright was found. Callers that go on to use the position check the width or height
    // first, as an empty box would look like one in the top left corner.
    if (x1 < 0) return {};
    // The maximums are the last bright pixels themselves, hence the + 1: columns 10 to 19 are 10
    // wide.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }

  Engine engine;
  std::unique_ptr<OffscreenSurface> surface;
  RenderSystem* system = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(UiDrawingTest, FilledImagesShowTheirAmountFromTheirStartEdge) {
  struct Probe {
    int x, y;
    bool filled;
  };
  struct Case {
    FillMethod method;
    float amount;
    std::vector<Probe> probes;
  };
  // Probes lie on both sides of each expected edge. A quarter of 200 pixels ends at x = 50, so 45
  // is filled and 55 is not. Vertical filling starts at the bottom while pixel rows count from the
  // top, so a quarter is rows 75 to 99. At amount 1 the radial fill has to reach the four corners,
  // and at 0 not even the first columns may show.
  const Case cases[] = {
      {FillMethod::Horizontal, 0.25f, {{10, 50, true}, {45, 50, true}, {55, 50, false}}},
      {FillMethod::Vertical, 0.25f, {{100, 95, true}, {100, 80, true}, {100, 70, false}}},
      // Clockwise from the top: a quarter is the top-right quarter.
      {FillMethod::Radial360,
       0.25f,
       {{150, 25, true}, {190, 5, true}, {50, 25, false}, {150, 75, false}, {50, 75, false}}},
      {FillMethod::Radial360, 0.5f, {{150, 25, true}, {150, 75, true}, {50, 50, false}}},
      {FillMethod::Radial360, 1, {{2, 2, true}, {197, 97, true}, {2, 97, true}, {197, 2, true}}},
      {FillMethod::Horizontal, 0, {{1, 50, false}}},
  };
  // One image goes through all the cases, so a case also fails if the fill of the case before it
  // is still visible.
  Image* image = FullImage(kRed);
  image->type = ImageType::Filled;
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillAmount = c.amount;
    Draw();
    for (const Probe& p : c.probes)
      EXPECT_EQ(Near(Pixel(p.x, p.y), kRed), p.filled)
          << "method " << static_cast<int>(c.method) << " amount " << c.amount << " at " << p.x
          << ", " << p.y;
  }
}

TEST_F(UiDrawingTest, SpritesAreStretchedTintedFadedAndFilled) {
  // Must come before Sprite::Create, whose file name is relative to the asset root.
  SetAssetRoot(std::string(EMBER_SOURCE_DIR) + "/tests/platform/render/data");
  // Left half red, right half blue.
  auto sprite = Sprite::Create("redblue", "sprites/RedBlue.png", Rect{0, 0, 8, 8});
  Image* image = FullImage(Color::white());
  image->sprite = sprite.get();
  auto* group = image->gameObject()->AddComponent<CanvasGroup>();
  struct Case {
    Color tint;
    float alpha;
    float fill;  // horizontal
    Color left, right;
  };
  // Tint multiplies each channel: half red turns the red half into 0.5 and leaves blue alone, as
  // blue has no red to lose. Group alpha 0.5 over the black background halves both sides.
  const Case cases[] = {
      {Color::white(), 1, 1, kRed, {0, 0, 1, 1}},
      {{0.5f, 1, 1, 1}, 1, 1, {0.5f, 0, 0, 1}, {0, 0, 1, 1}},
      {Color::white(), 0.5f, 1, {0.5f, 0, 0, 1}, {0, 0, 0.5f, 1}},
      // Half filled: the picture's left half over the rectangle's left half.
      {Color::white(), 1, 0.5f, kRed, Color::black()},
  };
  for (const Case& c : cases) {
    image->color = c.tint;
    group->alpha = c.alpha;
    // A full amount uses the Simple type, so the table covers plain drawing as well as the filled
    // kind.
    image->type = c.fill < 1 ? ImageType::Filled : ImageType::Simple;
    image->fillAmount = c.fill;
    Draw();
    // Columns 20 and 180 stay well away from the seam at 100, where stretching 8 pixels to 200 may
    // blend the two colours.
    EXPECT_TRUE(Near(Pixel(20, 50), c.left)) << Pixel(20, 50).r << " tint " << c.tint.r;
    EXPECT_TRUE(Near(Pixel(180, 50), c.right)) << Pixel(180, 50).b << " tint " << c.tint.r;
  }
  // A region of the picture: its right half only.
  sprite->SetRect(Rect{4, 0, 4, 8});
  // The last case left the image half filled. Now columns 4 to 7 of the picture, all blue, are
  // stretched over the full width, so column 20 changes from red to blue.
  image->type = ImageType::Simple;
  Draw();
  EXPECT_TRUE(Near(Pixel(20, 50), {0, 0, 1, 1}));
  // The override outlives the fixture, so it is cleared for the tests that follow.
  SetAssetRoot({});
}

TEST_F(UiDrawingTest, SlicedImagesKeepTheirBordersAtTheirOwnSize) {
  // An 8x8 picture: a red frame two pixels wide around blue.
  std::filesystem::path root = std::filesystem::temp_directory_path() / "ember_ui_sliced";
  std::filesystem::create_directories(root / "sprites");
  SDL_Surface* framed = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(framed, nullptr, SDL_MapRGBA(framed->format, 255, 0, 0, 255));
  SDL_Rect inside{2, 2, 4, 4};
  SDL_FillRect(framed, &inside, SDL_MapRGBA(framed->format, 0, 0, 255, 255));
  // IMG_SavePNG returns 0 on success. The file has to exist before the sprite is created from it.
  ASSERT_EQ(IMG_SavePNG(framed, (root / "sprites/Framed.png").c_str()), 0);
  SDL_FreeSurface(framed);
  SetAssetRoot(root);
  auto sprite = Sprite::Create("framed", "sprites/Framed.png", Rect{0, 0, 8, 8});
  Image* image = FullImage(Color::white());
  image->sprite = sprite.get();

  // Stretched whole, the frame grows with the picture: 50 pixels wide at the sides.
  Draw();
  // The frame is 2 of 8 pixels, a quarter of the 200 pixel width, so column 20 lies inside it. The
  // same column would be blue with a 10 pixel border.
  EXPECT_TRUE(Near(Pixel(20, 50), kRed));
  // Sliced, the two-pixel border is 10 pixels (times 5) on every side.
  image->type = ImageType::Sliced;
  image->sliceBorder = 2;
  image->pixelsPerUnitMultiplier = 5;
  Draw();
  struct Probe {
    int x, y;
    Color expected;
  };
  // Each side is probed 5 pixels either way of its inner edge or nearly so: the left border is
  // columns 0 to 9, so 5 is red and 15 blue; the right one is 190 to 199, so 194 is red and 185
  // blue.
  for (Probe p : {Probe{5, 50, kRed}, Probe{15, 50, {0, 0, 1, 1}}, Probe{194, 50, kRed},
                  Probe{185, 50, {0, 0, 1, 1}}, Probe{100, 5, kRed}, Probe{100, 15, {0, 0, 1, 1}},
                  Probe{100, 95, kRed}, Probe{3, 3, kRed}})
    EXPECT_TRUE(Near(Pixel(p.x, p.y), p.expected)) << p.x << ", " << p.y;
  // A border wider than half the rectangle shrinks to fit.
  image->pixelsPerUnitMultiplier = 100;
  Draw();
  EXPECT_TRUE(Near(Pixel(100, 45), kRed));
  SetAssetRoot({});
  std::filesystem::remove_all(root);
}

TEST_F(UiDrawingTest, GroupAlphaMultipliesDownTheHierarchy) {
  auto* outer = Element(*canvas, "Outer")->gameObject()->AddComponent<CanvasGroup>();
  auto* inner = Element(*outer, "Inner")->gameObject()->AddComponent<CanvasGroup>();
  // The image sits below both groups and has none itself, so its alpha has to be gathered from its
  // ancestors.
  Image* image = Element(*inner, "Picture")->gameObject()->AddComponent<Image>();
  image->color = Color::white();
  outer->alpha = 0.5f;
  Draw();
  EXPECT_TRUE(Near(Pixel(100, 50), {0.5f, 0.5f, 0.5f, 1})) << Pixel(100, 50).r;
  // 0.5 times 0.5 gives 0.25; taking only the nearest group would still give 0.5.
  inner->alpha = 0.5f;
  Draw();
  EXPECT_TRUE(Near(Pixel(100, 50), {0.25f, 0.25f, 0.25f, 1})) << Pixel(100, 50).r;
  // A zero anywhere above hides the image, whatever the inner group says.
  outer->alpha = 0;
  Draw();
  EXPECT_TRUE(Near(Pixel(100, 50), Color::black()));
}

TEST_F(UiDrawingTest, TextsAreAlignedInTheirRectangles) {
  struct Case {
    TextAnchor alignment;
    bool left, top;  // which half of the picture the text's box should be in
  };
  Text* text = TextIn(*canvas, "Åäö", TextAnchor::UpperLeft);
  for (Case c :
       {Case{TextAnchor::UpperLeft, true, true}, Case{TextAnchor::LowerRight, false, false},
        Case{TextAnchor::UpperRight, false, true}, Case{TextAnchor::LowerLeft, true, false}}) {
    text->alignment = c.alignment;
    Draw();
    Rect box = BrightBox();
    // Needed before the position checks: an empty box has its middle at 0, 0 and would pass as
    // upper left.
    ASSERT_GT(box.width, 10) << "nothing drawn";
    EXPECT_EQ(box.x + box.width / 2 < 100, c.left) << static_cast<int>(c.alignment);
    EXPECT_EQ(box.y + box.height / 2 < 50, c.top) << static_cast<int>(c.alignment);
  }
  // Centred: the box's middle is the picture's.
  text->alignment = TextAnchor::MiddleCenter;
  Draw();
  Rect box = BrightBox();
  // The vertical tolerance is wider because the ink of a line need not sit in the middle of the
  // line's height.
  EXPECT_NEAR(box.x + box.width / 2, 100, 4);
  EXPECT_NEAR(box.y + box.height / 2, 50, 6);
}

TEST_F(UiDrawingTest, OnlyTheRowsWithInkAreDrawnAndNoInkIsLost) {
  // Canvas units are pixels here: the text is rasterised at 40 pixels.
  TextIn(*canvas, "Åg", TextAnchor::UpperLeft, 40);
  Draw();
  // Kept now, because the surface is cleared below and reused for the comparison.
  const Rect drawn = BrightBox();
  ASSERT_GT(drawn.height, 20);
  // The whole line picture, blitted as it is.
  FontCache& fonts = system->fonts();
  // Asks for the same font, size and string as the text above, to get the line's full picture with
  // its empty rows.
  const TextLinePicture* line = fonts.Line(fonts.Font("DejaVu Sans", false, 40), "Åg");
  ASSERT_TRUE(line);
  SDL_SetRenderDrawColor(surface->renderer(), 0, 0, 0, 255);
  SDL_RenderClear(surface->renderer());
  SDL_FRect whole{0, 0, static_cast<float>(line->width), static_cast<float>(line->height)};
  // Colour and alpha modulation are state stored on the texture, which is the cache's own, so
  // whatever an earlier draw set is put back to full white and opaque.
  SDL_SetTextureColorMod(line->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(line->texture, 255);
  SDL_RenderCopyF(surface->renderer(), line->texture, nullptr, &whole);
  EXPECT_EQ(BrightBox(), drawn) << "the ring of the Å and the tail of the g are all there";
}

TEST_F(UiDrawingTest, LongTextsWrapInsideTheirWidth) {
  // The column is 100 pixels wide; the limit of 101 below leaves one pixel for soft glyph edges.
  RectTransform* column = Element(*canvas, "Column", {0, 0}, {0.5f, 1});
  Text* text =
      TextIn(*column, "Håll fingret på skärmen för att lyfta lågan", TextAnchor::UpperLeft, 16);
  Draw();
  Rect wrapped = BrightBox();
  EXPECT_LE(wrapped.xMax(), 101);
  EXPECT_GT(wrapped.height, 40) << "several lines";
  text->wrap = false;
  Draw();
  EXPECT_GT(BrightBox().xMax(), 150) << "one long line runs out of its rectangle";
}

TEST_F(UiDrawingTest, UiTextsAreLeftToTheCanvasNotDrawnByTheCameras) {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 1;
  // Columns 0 to 59 of the upper half, since canvas y grows upwards. A second copy drawn by the
  // camera round the origin would fall towards the middle of the picture and widen the box.
  RectTransform* corner = Element(*canvas, "Corner", {0, 0.5f}, {0.3f, 1});
  TextIn(*corner, "Ö", TextAnchor::UpperLeft, 40);
  Draw();
  Rect box = BrightBox();
  ASSERT_GT(box.width, 5);
  EXPECT_LE(box.xMax(), 61) << "drawn once, in its corner only (the object stands at 0, 0)";
  EXPECT_LE(box.yMax(), 51);
}

TEST_F(UiDrawingTest, ChangingOneTextRasterisesOneLine) {
  std::vector<Text*> texts;
  // The texts lie on top of each other, which does not matter here: only the counter is read. The
  // hundred different strings need one rasterisation each.
  for (int i = 0; i < 100; ++i) {
    RectTransform* cell = Element(*canvas, "Cell");
    texts.push_back(TextIn(*cell, "Rad " + std::to_string(i), TextAnchor::UpperLeft, 10));
  }
  Draw();
  FontCache& fonts = system->fonts();
  const int first = fonts.rasterisations();
  EXPECT_EQ(first, 100);
  Draw();
  Draw();
  EXPECT_EQ(fonts.rasterisations(), first) << "steady texts come from the cache";
  // The other 99 lines must still come from the cache, so the counter may rise by one only.
  texts[42]->text = "Förändrad";
  Draw();
  EXPECT_EQ(fonts.rasterisations(), first + 1);
  texts[42]->color = kRed;  // a colour is applied when drawn
  Draw();
  EXPECT_EQ(fonts.rasterisations(), first + 1);
}

TEST_F(UiDrawingTest, AScaleAnimationDrawsFromAFewPicturesStretched) {
  RectTransform* badge = Element(*canvas, "Badge");
  Text* text = TextIn(*badge, "Klar!", TextAnchor::MiddleCenter, 30);
  Draw();
  const Rect rest = BrightBox();
  FontCache& fonts = system->fonts();
  const int before = fonts.rasterisations();
  // Popping in: from 0.5 to 1 over 50 frames.
  for (int i = 0; i <= 50; ++i) {
    float s = 0.5f + 0.01f * static_cast<float>(i);
    // The parent is scaled, not the text, whose font size stays 30; the size to draw at follows
    // from the hierarchy.
    badge->transform().SetLocalScale({s, s, 1});
    Draw();
    // Step 25 has scale 0.5 + 0.25 = 0.75, so the ink must be three quarters of its width at rest,
    // whichever stored picture it is stretched from.
    if (i == 25) {
      EXPECT_NEAR(BrightBox().width, rest.width * 0.75f, 3) << "drawn at its size";
    }
  }
  // One octave in eighth-octave steps, and the picture at rest again (dropped while unused).
  EXPECT_LE(fonts.rasterisations() - before, 10);
  EXPECT_EQ(BrightBox(), rest) << "at rest again it is drawn as before";
  text->text = "Klart!";
  Draw();
  EXPECT_GT(BrightBox().width, rest.width);
}

TEST_F(UiDrawingTest, TheFocusedControlIsOutlined) {
  // Both anchors are the centre point, so sizeDelta is the size itself: 60x30 round 100, 50.
  RectTransform* rt = Element(*canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f});
  rt->sizeDelta = {60, 30};  // pixels 70..130 x 35..65
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = rt->gameObject()->AddComponent<Image>();
  button->targetGraphic->color = {0, 0, 1, 1};
  EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Draw();
  // Three pixels left of the button there is only background before the focus is set, so the
  // colour found there later comes from the outline.
  EXPECT_TRUE(Near(Pixel(67, 50), Color::black()));
  events->SetFocus(button);
  Draw();
  EXPECT_TRUE(Near(Pixel(67, 50), UiPainter::kFocusColor)) << "left of the button";
  EXPECT_TRUE(Near(Pixel(100, 32), UiPainter::kFocusColor)) << "above it";
}

// A toggle laid out wider than it shows (its box and a short label at the left) is outlined
// round what it shows, so that the ring does not reach over its neighbour.
TEST_F(UiDrawingTest, TheFocusRingFitsWhatTheControlShows) {
  RectTransform* rt = Element(*canvas, "Toggle", {0, 0.5f}, {0, 0.5f});
  // With the pivot on the left edge, the position is where that edge goes: 10 pixels in.
  rt->pivot = {0, 0.5f};
  rt->anchoredPosition = {10, 0};
  rt->sizeDelta = {180, 40};  // pixels 10..190
  auto* toggle = rt->gameObject()->AddComponent<Toggle>();
  RectTransform* box = Element(*rt, "Box", {0, 0.5f}, {0, 0.5f});
  box->pivot = {0, 0.5f};
  box->sizeDelta = {30, 30};  // pixels 10..40 x 35..65
  toggle->targetGraphic = box->gameObject()->AddComponent<Image>();
  RectTransform* label = Element(*rt, "Label");
  // The label stretches with its 180 wide parent, so -40 makes it 140 wide, columns 30 to 170, and
  // the shift of 20 moves that to 50 to 190.
  label->sizeDelta = {-40, 0};  // pixels 50..190
  label->anchoredPosition = {20, 0};
  Text* text = label->gameObject()->AddComponent<Text>();
  text->text = "Av";
  text->alignment = TextAnchor::MiddleLeft;
  text->fontSize = 20;
  EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  events->SetFocus(toggle);
  Draw();
  EXPECT_TRUE(Near(Pixel(7, 50), UiPainter::kFocusColor)) << "left of the box";
  // Ends as the last column in the middle row with the focus colour, the ring's right side. It
  // stays 0 if there is none, which fails the first check below.
  int right = 0;
  for (int x = 0; x < 200; ++x)
    if (Near(Pixel(x, 50), UiPainter::kFocusColor)) right = x;
  EXPECT_GT(right, 50) << "round the label";
  EXPECT_LT(right, 110) << "not round the empty rest of its rectangle";
}

}  // namespace
}  // namespace ember::test
