// A menu written as a data file: a view group under a canvas with two screens and the sounds,
// an element's states, a trigger's events and a text style named as an asset. What a designer
// writes must load and behave as the code-made tests do.
#include <gtest/gtest.h>

#include <vector>

#include "core/sounds.h"
#include "platform/audio/audio_system.h"
#include "platform/controls/canvas_group.h"
#include "platform/controls/event_system.h"
#include "platform/controls/rect_transform.h"
#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/render/text.h"
#include "platform/scenes/scene_loader.h"
#include "ui/transition.h"
#include "ui/view_group.h"

namespace ember {
namespace {

// Builds a menu from JSON text and checks that it behaves once awake. SetUp parses the text and
// builds its objects into a new scene; the test then looks up the views, sounds, text and
// transition, and steps a simulated clock to follow the title's entry and the change from one
// screen to the other.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "ViewGroup"}], "children": [
    {"name": "Main", "components": [
      {"type": "RectTransform"},
      {"type": "View", "ChangeAmbience": true, "Ambience": ["Birds"], "snapShot": "Paused"},
      {"type": "TransitionViewTrigger", "events": [
        {"on": "Show", "to": "Show", "from": "None", "transition": {"ref": "Title"},
         "duration": 0.5}]}],
     "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 300]},
        {"type": "Text", "text": "Eld", "fontSize": 14},
        {"type": "TextStyleBehaviour", "Style": {"asset": "data/styles/Rubrik"}},
        {"type": "Transition", "easing": "OutQuad", "UseAlpha": true, "states": [
          {"Name": "Enter", "Position": [0, 600], "Alpha": 0},
          {"Name": "Show", "Position": [0, 300]},
          {"Name": "Leave", "Position": [0, -600], "Duration": 0.2}]}]}]},
    {"name": "Hud", "components": [{"type": "View"}]},
    {"name": "Sounds", "children": [
      {"name": "Birds", "components": [{"type": "AudioSource", "playOnAwake": false}]}]}]}
]})";

class ViewSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sound registry is static and outlives a test, so it is emptied both before and after.
    Sounds::Clear();
    // Must come before the objects are built, because the title's style is named by a path under
    // the asset root.
    SetAssetRoot(EMBER_ASSETS_DIR);
    ParsedDataFile parsed = ParseDataText(kMenuScene, "scenes/Menu.json");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the test does not go on
    // with a half-built menu.
    ASSERT_TRUE(parsed.errors.empty());
    DataErrors errors;
    roots = BuildSceneObjects(parsed.doc, parsed.name, engine.CreateScene("Menu"),
                              AssetCache::Current(), errors);
    ASSERT_TRUE(errors.empty()) << errors.Lines().front();
  }
  void TearDown() override {
    SetAssetRoot({});
    Sounds::Clear();
  }
  void Step(double seconds) {
    engine.simulatedClock()->Advance(seconds);
    engine.Frame();
  }

  Engine engine;
  std::vector<GameObject*> roots;
};

TEST_F(ViewSceneTest, TheMenuWakesWithItsFirstScreenEnteringAndStyledTexts) {
  ASSERT_EQ(roots.size(), 1u);
  auto* group = roots[0]->GetComponent<ViewGroup>();
  ASSERT_NE(group, nullptr);
  // "Main" and "Hud" count; "Sounds" is also a child of the canvas but carries no View.
  ASSERT_EQ(group->views.size(), 2u);
  View* main = group->GetViewByName("Main");
  View* hud = group->GetViewByName("Hud");
  ASSERT_TRUE(main && hud);
  EXPECT_TRUE(main->gameObject()->activeSelf());
  EXPECT_FALSE(hud->gameObject()->activeSelf());
  ASSERT_NE(EventSystem::current(), nullptr);
  // The scene text lists no event system, so this one was made while the menu woke, and it sits
  // outside the menu's own scene.
  EXPECT_EQ(EventSystem::current()->gameObject()->scene(), kDontDestroyOnLoadScene);
  ASSERT_NE(Sounds::GroupMembers("Ambience"), nullptr);
  EXPECT_EQ(*Sounds::GroupMembers("Ambience"), (std::vector<std::string>{"Birds"}));
  // The name comes from the snapShot field of "Main", the screen that is shown first.
  EXPECT_EQ(engine.GetSystem<AudioSystem>()->mixer().currentSnapshot()->name, "Paused");

  GameObject* title = main->transform().Find("Title")->gameObject();
  // The data gives size 14; the 96 comes from the style asset, which wins once the text is
  // switched on.
  EXPECT_EQ(title->GetComponent<Text>()->fontSize, 96);
  auto* t = title->GetComponent<Transition>();
  ASSERT_EQ(t->states.size(), 3u);
  EXPECT_EQ(t->easing, Transition::Easing::OutQuad);
  EXPECT_FLOAT_EQ(t->GetState("Leave")->Duration, 0.2f);
  // The view snapped the title to "Enter"; the trigger then took it on to "Show" in 0.5 s.
  EXPECT_TRUE(t->isLerping());
  // "Show" has no duration of its own here, so the 0.5 s written in the trigger's event applies.
  EXPECT_FLOAT_EQ(t->lerp().duration, 0.5f);
  auto* rect = title->GetComponent<RectTransform>();
  // The data places the title at 300, but no frame has run since it was snapped to the "Enter"
  // state's 600.
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 600);
  Step(0.6);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 300);
  // "Show" names no alpha in the data, so the default of 1 is the target.
  EXPECT_FLOAT_EQ(title->GetComponent<CanvasGroup>()->alpha, 1);

  group->ShowView("Hud", false);
  EXPECT_TRUE(hud->gameObject()->activeSelf());
  Step(0.1);
  // Both screens are active for a while: "Main" stays on until its title has finished the 0.2 s
  // "Leave" movement.
  EXPECT_TRUE(main->gameObject()->activeSelf());
  Step(0.15);
  // 0.25 s have now passed, more than "Leave" needs, and the old screen is switched off.
  EXPECT_FALSE(main->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ember
