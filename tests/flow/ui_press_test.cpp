// The game's press questions and the UI: a press that begins on a control, and Space while a
// control has the keyboard focus, never lift the flame.
#include <gtest/gtest.h>

#include "flow/game_session.h"
#include "platform/controls/button.h"
#include "platform/controls/canvas.h"
#include "platform/controls/event_system.h"
#include "platform/controls/rect_transform.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace ember {
namespace {

// A pause button in the top-right corner of a 1280x720 screen: pixels 1160..1260 x 20..100.
class UiPressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    engine.SetInputSource(&input);
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    // The reference resolution equals the screen size, so the canvas scales by 1 and the sizes
    // below are pixels.
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    GameObject* go = GameObject::Create("Pause");
    go->transform().SetParent(&canvas->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // Anchored positions count y upwards: from the top-right corner, -20, -20 puts the right edge
    // at 1280 - 20 = 1260 and the top edge 20 pixels down.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->anchoredPosition = {-20, -20};
    rt->sizeDelta = {100, 80};
    pause = go->AddComponent<Button>();
    pause->targetGraphic = go->AddComponent<Image>();
    clicks = pause->onClick.Subscribe([this] { ++pauses; });
  }

  // The engine is given this object's address, so it is declared first and outlives the engine
  // when the fixture is destroyed.
  ScriptedInput input;
  Engine engine;
  GameSession& session = GameSession::Instance();
  EventSystem* events = nullptr;
  Button* pause = nullptr;
  Subscription clicks;
  int pauses = 0;
};

TEST_F(UiPressTest, APressOnAControlIsNotTheFlamesPress) {
  struct Step {
    Vector2 pointer;
    bool held;
    int touches;
    bool pressed, released;
    const char* what;
  };
  // Each row is one frame and builds on the row before. Where a press begins decides whose it is
  // until it is let go: the first three rows belong to the button, the last three to the game.
  const Step steps[] = {
      {{1200, 50}, true, 1, false, false, "a finger down on the pause button"},
      {{600, 400}, true, 1, false, false, "slid off the button, still held"},
      {{600, 400}, false, 0, false, false, "let go: no release for the game either"},
      {{600, 400}, true, 1, true, false, "a finger down on the game"},
      {{1200, 50}, true, 1, true, false, "slid onto the button: still the game's"},
      {{1200, 50}, false, 0, false, true, "let go"},
  };
  for (const Step& s : steps) {
    input.SetMousePosition(s.pointer);
    input.SetMouseButton0(s.held);
    input.SetTouchCount(s.touches);
    engine.RunFrames(1);
    session.SampleInput();
    EXPECT_EQ(session.IsPressed(), s.pressed) << s.what;
    EXPECT_EQ(session.WasReleased(), s.released) << s.what;
  }
  // The second press ends on the button but began off it, so it must not count as a click either.
  EXPECT_EQ(pauses, 0) << "the first press ended off the button";
}

TEST_F(UiPressTest, SpaceIsTheFocusedControlsNotTheFlames) {
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_TRUE(session.IsPressed()) << "no focus: Space lifts the flame";
  // Space goes up for a frame so that the next one is a new key press, made while the button has
  // the focus.
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(1);

  events->SetFocus(pause);
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_FALSE(session.IsPressed());
  EXPECT_EQ(pauses, 1);
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(1);
  EXPECT_FALSE(session.WasReleased());
}

TEST_F(UiPressTest, WithoutAnEventSystemEveryPressIsTheGames) {
  // Destroyed at once, before the frame runs, so the same spot on the button now counts as the
  // game's. The events pointer must not be used after this.
  DestroyImmediate(events->gameObject());
  input.SetMousePosition({1200, 50});
  input.SetMouseButton0(true);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_TRUE(session.IsPressed());
}

}  // namespace
}  // namespace ember
