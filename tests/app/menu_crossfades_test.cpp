// The menu giving way to its cutscenes and back, as a player sees it: the school stands in one
// place on all of them (nothing jumps, a cross-fade shows one school), and from the press of
// "Bygg upp skolan igen" to the rebuilt school's menu the game scene behind the menu never shows
// through, not for a frame, nor does the menu's sky lie half over the rebuilt school.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu_screens.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/ui_layout.h"

namespace ember::testing_app {
namespace {

std::string Describe(const Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + "]";
}

class MenuCrossfades : public MenuScreens {
 protected:
  // How much of what lies under the menu's canvas shows at a pixel: every plain-coloured image
  // over it lets through what its alpha leaves (pictures count as see-through).
  static float SeeThroughAt(const UiLayout& layout, Vector2 pixel) {
    float through = 1;
    for (const UiNode& node : layout.nodes()) {
      const Image* image = node.image;
      if (!image || !image->enabled() || image->sprite || !node.rect.Contains(pixel)) continue;
      through *= 1 - std::clamp(image->color.a * node.alpha, 0.f, 1.f);
    }
    return through;
  }
};

TEST_F(MenuCrossfades, TheSchoolStandsInOnePlaceOnTheMenuAndInTheCutscenes) {
  const char* const pictures[] = {"Main/School",
                                  "Main/SchoolBurnt",
                                  "CutsceneIntro/Stage/School",
                                  "CutsceneIntro/Stage/Glow",
                                  "CutsceneBuildup/Stage/SchoolBurnt",
                                  "CutsceneBuildup/Stage/School"};
  for (const ScreenShape& shape : kScreenShapes) {
    Screen::SetSize(shape.width, shape.height);
    std::vector<Rect> rects;
    for (const char* path : pictures) {
      const std::string view = std::string(path).substr(0, std::string(path).find('/'));
      ShowAlone(view);
      GameObject* picture = Object(path);
      ASSERT_TRUE(picture) << path;
      picture->SetActive(true);  // the menu shows one of its two
      UiLayout layout;
      layout.Build(shape.width, shape.height);
      const UiNode* node = layout.Find(picture);
      ASSERT_TRUE(node) << path << " is not laid out";
      rects.push_back(node->rect);
    }
    for (std::size_t i = 1; i < rects.size(); ++i)
      EXPECT_EQ(rects[i], rects[0])
          << "at " << ShapeName(shape) << ", " << pictures[i] << " at " << Describe(rects[i])
          << ", " << pictures[0] << " at " << Describe(rects[0]);
  }
}

TEST_F(MenuCrossfades, NothingBehindTheMenuShowsFromTheRebuildToTheMenuAgain) {
  const ScreenShape shape{1280, 720};
  Screen::SetSize(shape.width, shape.height);
  ShowMainMenu(true);
  Button* repair = menus->RepairButton->GetComponent<Button>();
  ASSERT_TRUE(repair && menus->RepairButton->activeInHierarchy());
  repair->Press();
  ASSERT_EQ(GameSession::Instance().state(), GameState::Cutscene);

  const Vector2 points[] = {{640, 360}, {2, 2}, {1278, 718}};
  float worst = 0;
  int worstFrame = -1, frame = 0, ghostFrames = 0;
  GameObject* menuSky = Object("Main/Backdrop");
  GameObject* rebuiltSchool = Object("CutsceneBuildup/Stage/School");
  ASSERT_TRUE(menuSky && rebuiltSchool);
  auto settled = [&] {
    return GameSession::Instance().state() == GameState::MainMenu &&
           !menus->viewGroup->IsAnyViewInTransition() &&
           !ViewNamed("CutsceneBuildup")->gameObject()->activeSelf();
  };
  // The frame the press was handled in, then every frame up to the settled menu.
  for (; frame < 600; ++frame) {
    UiLayout layout;
    layout.Build(shape.width, shape.height);
    for (Vector2 p : points) {
      const float through = SeeThroughAt(layout, p);
      if (through > worst) {
        worst = through;
        worstFrame = frame;
      }
    }
    // The menu's sky half over the rebuilt school: its moon shows through the walls.
    const UiNode* sky = layout.Find(menuSky);
    const UiNode* school = layout.Find(rebuiltSchool);
    if (sky && school && school->alpha > 0 && sky->alpha > 0.01f && sky->alpha < 0.99f)
      ++ghostFrames;
    if (settled()) break;
    engine.RunFrames(1, 1.0 / 60);
  }
  EXPECT_TRUE(settled()) << "the menu did not come back";
  EXPECT_LT(worst, 0.01f) << worst * 100 << " % of the game showed through, " << worstFrame
                          << " frames after the press";
  EXPECT_EQ(ghostFrames, 0) << "the menu's sky lay half over the rebuilt school";
}

}  // namespace
}  // namespace ember::testing_app
