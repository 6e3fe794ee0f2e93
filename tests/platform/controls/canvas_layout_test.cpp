// Canvases scaled from 1920x1080 to landscape, wide and tall phone surfaces: anchored
// rectangles land where their anchors say, children inside their parents, scales about pivots.
#include <gtest/gtest.h>

#include "platform/controls/ui_layout.h"
#include "ui_fixture.h"

namespace ember::test {
namespace {

// A surface and its expected scale, worked out by hand and not by the code under test: the square
// root of width / 1920 times height / 1080.
struct Surface {
  int width, height;
  float scale;  // what the canvas scales by at match 0.5
};

// Pixel rectangles, y down from the top left.
void ExpectRect(const Rect& actual, float x, float y, float w, float h) {
  EXPECT_NEAR(actual.x, x, 0.02f);
  EXPECT_NEAR(actual.y, y, 0.02f);
  EXPECT_NEAR(actual.width, w, 0.02f);
  EXPECT_NEAR(actual.height, h, 0.02f);
}

class CanvasLayoutTest : public UiFixture, public ::testing::WithParamInterface<Surface> {
 protected:
  // Lays everything out again on each call, so changes made since the last call are seen. A
  // component that was not laid out fails the test and gives an empty rectangle instead of a null
  // access.
  Rect PixelRect(const Component& c) {
    layout.Build(Screen::width(), Screen::height());
    const UiNode* node = layout.Find(c.gameObject());
    EXPECT_TRUE(node) << c.gameObject()->name << " is not laid out";
    return node ? node->rect : Rect{};
  }
  UiLayout layout;
};

TEST_P(CanvasLayoutTest, AnchoredRectanglesKeepTheirPlaceAndScale) {
  const Surface s = GetParam();
  Screen::SetSize(s.width, s.height);
  const float W = static_cast<float>(s.width), H = static_cast<float>(s.height), k = s.scale;
  Canvas* canvas = MakeCanvas();
  EXPECT_NEAR(canvas->scaleFactor(), k, 1e-4f);

  RectTransform* topLeft = MakeRect(*canvas, "TopLeft", {0, 1}, {40, -30}, {200, 100}, {0, 1});
  // The right edge is 40 units in from the right and the width is 150, so the left edge lies 190
  // units in. The same holds for the height.
  RectTransform* bottomRight =
      MakeRect(*canvas, "BottomRight", {1, 0}, {-40, 40}, {150, 150}, {1, 0});
  // Positions count y upwards and pixels count down, so -40 moves the centre 40 units lower. The
  // top edge is then 350 - 40 = 310 units above the middle.
  RectTransform* centre = MakeRect(*canvas, "Centre", {0.5f, 0.5f}, {0, -40}, {900, 700});
  RectTransform* title = MakeRect(*canvas, "Title", {0, 1}, {0, -90}, {-80, 110}, {0.5f, 1});
  // With the anchors spread over the full width, the size is added to that width: -80 leaves 40
  // units free on each side. At 1280x720 that is 1280 - 53.33 = 1226.67 pixels, starting at 26.67.
  title->anchorMax = {1, 1};
  RectTransform* backdrop = MakeRect(*canvas, "Backdrop", {0, 0}, {0, 0}, {0, 0});
  backdrop->anchorMax = {1, 1};

  ExpectRect(PixelRect(*topLeft), 40 * k, 30 * k, 200 * k, 100 * k);
  ExpectRect(PixelRect(*bottomRight), W - 190 * k, H - 190 * k, 150 * k, 150 * k);
  ExpectRect(PixelRect(*centre), W / 2 - 450 * k, H / 2 - 310 * k, 900 * k, 700 * k);
  ExpectRect(PixelRect(*title), 40 * k, 90 * k, W - 80 * k, 110 * k);
  ExpectRect(PixelRect(*backdrop), 0, 0, W, H);
}

TEST_P(CanvasLayoutTest, ChildrenAreLaidOutInTheirParentsRectangle) {
  const Surface s = GetParam();
  Screen::SetSize(s.width, s.height);
  const float W = static_cast<float>(s.width), H = static_cast<float>(s.height), k = s.scale;
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 700});
  RectTransform* corner = MakeRect(*panel, "Corner", {1, 1}, {-10, -10}, {100, 50}, {1, 1});
  RectTransform* row = MakeRect(*panel, "Row", {0, 0.5f}, {0, 0}, {-20, 60});
  row->anchorMax = {1, 0.5f};

  // The panel is 900 x 700, so 10 units in from its top-right corner the right edge is at 890 and
  // the top at 690. Taking off 100 x 50 gives 790, 640, with no canvas scale applied.
  Rect r = corner->rect();  // canvas units from the panel's bottom-left corner
  ExpectRect(r, 790, 640, 100, 50);
  ExpectRect(PixelRect(*corner), W / 2 + 340 * k, H / 2 - 340 * k, 100 * k, 50 * k);
  // The row spans the panel's width less 20, so 880 units, centred on the panel.
  ExpectRect(PixelRect(*row), W / 2 - 440 * k, H / 2 - 30 * k, 880 * k, 60 * k);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, CanvasLayoutTest,
                         ::testing::Values(Surface{1920, 1080, 1.f}, Surface{1280, 720, 2.f / 3},
                                           Surface{2560, 1440, 4.f / 3},
                                           // a tall phone: sqrt(0.5625 * 2.1667)
                                           Surface{1080, 2340, 1.103970f},
                                           // a wide window: sqrt(1.3333 * 0.6667)
                                           Surface{2560, 720, 0.942809f}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST(CanvasScale, MatchFollowsTheWidthTheHeightOrABlend) {
  struct Case {
    float match;
    float expected;
  };
  // The tall phone 1080x2340 against 1920x1080.
  for (Case c : {Case{0, 0.5625f}, Case{1, 2.166667f}, Case{0.5f, 1.103970f}, Case{-3, 0.5625f},
                 Case{7, 2.166667f}}) {
    // The width alone gives 1080 / 1920 = 0.5625 and the height 2340 / 1080 = 2.1667. Halfway is
    // their geometric mean, 1.1040, not the average of 1.3646. A match outside 0 to 1 is clamped,
    // so -3 acts as 0 and 7 as 1.
    EXPECT_NEAR(Canvas::ScaleFactor({1920, 1080}, c.match, 1080, 2340), c.expected, 1e-4f)
        << "match " << c.match;
  }
  // A reference that makes no sense scales by 1 rather than by infinity.
  EXPECT_EQ(Canvas::ScaleFactor({0, 1080}, 0.5f, 1280, 720), 1);
}

using CanvasTreeTest = CanvasLayoutTest;

// The alias gives these tests a suite of their own, run once and without a parameter, so GetParam
// must not be called in them.
TEST_F(CanvasTreeTest, LocalScaleWorksAboutThePivot) {
  Canvas* canvas = MakeCanvas();
  RectTransform* badge = MakeRect(*canvas, "Badge", {0, 0}, {100, 100}, {100, 50}, {0, 0});
  badge->transform().SetLocalScale({2, 2, 1});
  // Anchored to the badge's top-right corner, which the scale moves to (300, 200) from the bottom
  // left. The dot doubles to 20 x 20, so its left edge is at 280.
  RectTransform* dot = MakeRect(*badge, "Dot", {1, 1}, {0, 0}, {10, 10}, {1, 1});

  // 1920x1080: the badge's pivot (its bottom-left corner) stays at (100, 100) from the bottom.
  ExpectRect(PixelRect(*badge), 100, 1080 - 100 - 100, 200, 100);
  // The child's rectangle is scaled with its parent.
  ExpectRect(PixelRect(*dot), 280, 1080 - 200, 20, 20);
  layout.Build(1920, 1080);
  // The canvas scales by 1 here, so the 2 comes from the badge alone.
  EXPECT_FLOAT_EQ(layout.Find(dot->gameObject())->pixelsPerUnit, 2);
}

TEST_F(CanvasTreeTest, HiddenBranchesAndSwitchedOffCanvasesAreNotLaidOut) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {100, 100});
  RectTransform* inner = MakeRect(*panel, "Inner", {0.5f, 0.5f}, {0, 0}, {10, 10});
  layout.Build(1920, 1080);
  EXPECT_TRUE(layout.Find(inner->gameObject()));

  // Only the parent is switched off; the inner object's own state is not touched, yet it must
  // disappear as well.
  panel->gameObject()->SetActive(false);
  layout.Build(1920, 1080);
  EXPECT_FALSE(layout.Find(inner->gameObject()));

  // The panel is switched on again first, so that the empty layout can only be the canvas's doing.
  panel->gameObject()->SetActive(true);
  canvas->SetEnabled(false);
  layout.Build(1920, 1080);
  EXPECT_TRUE(layout.nodes().empty());
}

TEST_F(CanvasTreeTest, CanvasesDrawInSortingOrderThenCreationOrder) {
  // Created out of order on purpose: -1 comes first and 5 last, and the two canvases at 0 keep the
  // order they were made in. The canvases have no children, so the layout holds one node for each.
  Canvas* front = MakeCanvas(5, "Front");
  Canvas* back = MakeCanvas(-1, "Back");
  Canvas* middle = MakeCanvas(0, "Middle");
  Canvas* middleLater = MakeCanvas(0, "MiddleLater");
  layout.Build(1920, 1080);
  std::vector<const GameObject*> roots;
  for (const UiNode& n : layout.nodes()) roots.push_back(n.object);
  EXPECT_EQ(roots,
            (std::vector<const GameObject*>{back->gameObject(), middle->gameObject(),
                                            middleLater->gameObject(), front->gameObject()}));
}

}  // namespace
}  // namespace ember::test
