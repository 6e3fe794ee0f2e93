// Every screen of the menu scene laid out at every window shape the game is played in, filled
// as full as a round fills it: no two texts of a screen touch, and no text runs out of its
// parent (a button, a panel) or off the screen. Texts are measured where their glyphs are drawn,
// not by their rectangles, which may overlap where they are empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu_screens.h"
#include "platform/controls/ui_layout.h"
#include "text_ink.h"

namespace ember::testing_app {
namespace {

constexpr float kSlack = 1;  // pixels: rounding of the painter's whole-pixel placement

std::string Describe(const Rect& r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "[" + n(r.x) + ", " + n(r.y) + " - " + n(r.xMax()) + ", " + n(r.yMax()) + "]";
}

bool Overlap(const Rect& a, const Rect& b) {
  return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > kSlack &&
         std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > kSlack;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

class ScreenShapes : public MenuScreens, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  struct LaidText {
    std::string path;  // below the view
    std::string text;
    TextInk ink;
    Rect parent;
  };

  std::string PathBelow(const GameObject& view, const GameObject& object) const {
    std::string path = object.name;
    for (Transform* t = object.transform().parent(); t && t->gameObject() != &view; t = t->parent())
      path = t->gameObject()->name + "/" + path;
    return path;
  }

  // The visible texts of the view, laid out on the shape's surface.
  std::vector<LaidText> TextsOf(const std::string& viewName) {
    const ScreenShape shape = GetParam();
    UiLayout layout;
    layout.Build(shape.width, shape.height);
    GameObject* view = ViewNamed(viewName)->gameObject();
    std::vector<LaidText> texts;
    for (const UiNode& node : layout.nodes()) {
      if (!node.text || !node.object->transform().IsChildOf(view->transform())) continue;
      std::optional<TextInk> ink = InkOf(node, fonts);
      if (!ink) continue;
      Transform* parent = node.object->transform().parent();
      const UiNode* parentNode = parent ? layout.Find(parent->gameObject()) : nullptr;
      texts.push_back({PathBelow(*view, *node.object), node.text->text, *ink,
                       parentNode ? parentNode->rect : node.rect});
    }
    return texts;
  }

  // What a player would see go wrong on the view, one line each.
  std::vector<std::string> FaultsOf(const std::string& viewName) {
    const ScreenShape shape = GetParam();
    const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    std::vector<LaidText> texts = TextsOf(viewName);
    std::vector<std::string> faults;
    auto name = [](const LaidText& t) { return "\"" + t.text + "\" (" + t.path + ")"; };
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const LaidText& t = texts[i];
      if (!Inside(t.ink.rect, screen))
        faults.push_back(name(t) + " at " + Describe(t.ink.rect) + " leaves the screen");
      else if (!Inside(t.ink.rect, t.parent))
        faults.push_back(name(t) + " at " + Describe(t.ink.rect) + " leaves its parent " +
                         Describe(t.parent));
      for (const std::string& line : t.ink.lines)
        if (line.rfind("…", 0) == 0)
          faults.push_back(name(t) + " wraps its ellipsis onto a line of its own");
      for (std::size_t j = i + 1; j < texts.size(); ++j)
        if (Overlap(t.ink.rect, texts[j].ink.rect))
          faults.push_back(name(t) + " at " + Describe(t.ink.rect) + " overlaps " + name(texts[j]) +
                           " at " + Describe(texts[j].ink.rect));
    }
    return faults;
  }
};

struct ScreenCase {
  const char* moment;
  const char* view;
  std::function<void()> show;
};

TEST_P(ScreenShapes, NoTextOverlapsAnotherOrIsCut) {
  const ScreenShape shape = GetParam();
  Screen::SetSize(shape.width, shape.height);
  const ScreenCase cases[] = {
      {"the intro", "Intro", [this] { ShowAlone("Intro"); }},
      {"the main menu", "Main", [this] { ShowMainMenu(false); }},
      {"the main menu of the burnt school", "Main", [this] { ShowMainMenu(true); }},
      {"the intro cutscene", "CutsceneIntro", [this] { ShowCutscene("CutsceneIntro"); }},
      {"the rebuild cutscene", "CutsceneBuildup", [this] { ShowCutscene("CutsceneBuildup"); }},
      {"the loading screen", "Loading", [this] { ShowAlone("Loading", 0.5); }},
      {"the HUD at 1000 m", "Hud", [this] { ShowHudFarIn(false); }},
      {"the HUD at 1000 m with the boost ready", "Hud", [this] { ShowHudFarIn(true); }},
      {"the HUD with the hint for a finger and a new record", "Hud",
       [this] { ShowHudWithHint(true); }},
      {"the HUD with the hint for the keys and a new record", "Hud",
       [this] { ShowHudWithHint(false); }},
      {"the result of a long round", "Result", [this] { ShowLongResult(); }},
      {"the pause panel", "PauseSettings", [this] { ShowPausePanel(false); }},
      {"the pause panel of a round", "PauseSettings", [this] { ShowPausePanel(true); }},
  };
  for (const ScreenCase& c : cases) {
    c.show();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(TextsOf(c.view).empty()) << c.moment << " shows no text";
    for (const std::string& fault : FaultsOf(c.view))
      ADD_FAILURE() << "at " << ShapeName(shape) << ", " << c.moment << ": " << fault;
  }
}

// Texts that trail off do so alike: a no-break space and the one character "…", never three
// dots, so that the ellipsis keeps to its word when a line breaks.
using ScreenTexts = MenuScreens;

TEST_F(ScreenTexts, EveryEllipsisIsOneCharacterAfterANoBreakSpace) {
  const std::string ellipsis = "…", noBreakSpace = "\u00a0";
  int trailing = 0;
  for (const Text* text : menus->viewGroup->gameObject()->GetComponentsInChildren<Text>(true)) {
    const std::string& s = text->text;
    EXPECT_EQ(s.find("..."), std::string::npos) << "\"" << s << "\"";
    for (std::size_t at = s.find(ellipsis); at != std::string::npos;
         at = s.find(ellipsis, at + 1)) {
      ++trailing;
      EXPECT_TRUE(at >= noBreakSpace.size() &&
                  s.compare(at - noBreakSpace.size(), noBreakSpace.size(), noBreakSpace) == 0)
          << "\"" << s << "\" has no no-break space before its ellipsis";
    }
  }
  EXPECT_GE(trailing, 3) << "the loading screen and both cutscenes trail off";
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ScreenShapes, ::testing::ValuesIn(kScreenShapes),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                           return ShapeName(info.param);
                         });

}  // namespace
}  // namespace ember::testing_app
