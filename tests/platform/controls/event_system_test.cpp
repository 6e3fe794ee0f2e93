// The EventSystem: made from its template, the keyboard focus (Tab, arrows, Enter and Space,
// Escape) and which presses belong to the UI rather than to the game.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/canvas_group.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/scenes/resources.h"
#include "ui_fixture.h"

namespace ember::test {
namespace {

constexpr Vector2 kMiddle{960, 540};

TEST(EventSystemTemplate, IsMadeOnceFromTheResourceAndSurvivesSceneLoads) {
  Engine engine;
  ASSERT_EQ(EventSystem::current(), nullptr);
  EventSystem* made = EventSystem::EnsureExists();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(EventSystem::current(), made);
  EXPECT_EQ(made->gameObject()->scene(), kDontDestroyOnLoadScene);
  EXPECT_EQ(EventSystem::EnsureExists(), made);
  ASSERT_TRUE(Resources::Load<EventSystem>("EventSystem"));
  EXPECT_NE(Resources::Load<EventSystem>("EventSystem"), made) << "the template stays a template";

  DestroyImmediate(made->gameObject());
  EXPECT_EQ(EventSystem::current(), nullptr);
}

// A settings panel: two sliders above, a toggle and two buttons below, and a hidden button.
//   Music [slider]      y = 200
//   Sfx   [slider]      y = 100
//   [toggle]            y = 0
//   [Play]   [Back]     y = -100
class FocusTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    events = MakeEventSystem();
    canvas = MakeCanvas();
    music = MakeControl<Slider>(*canvas, "Music", {0, 200}, {400, 40});
    sfx = MakeControl<Slider>(*canvas, "Sfx", {0, 100}, {400, 40});
    toggle = MakeControl<Toggle>(*canvas, "Battery", {0, 0}, {100, 60});
    play = MakeControl<Button>(*canvas, "Play", {-150, -100}, {200, 80});
    back = MakeControl<Button>(*canvas, "Back", {150, -100}, {200, 80});
    hidden = MakeControl<Button>(*canvas, "Hidden", {0, -300}, {200, 80});
    hidden->gameObject()->SetActive(false);
    clicks = play->onClick.Subscribe([this] { ++playClicks; });
  }
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
  Slider* music = nullptr;
  Slider* sfx = nullptr;
  Toggle* toggle = nullptr;
  Button* play = nullptr;
  Button* back = nullptr;
  Button* hidden = nullptr;
  Subscription clicks;
  int playClicks = 0;
};

TEST_F(FocusTest, TabWalksTheShownInteractableControlsInDrawingOrder) {
  back->interactable = false;
  std::vector<Selectable*> visited;
  for (int i = 0; i < 5; ++i) {
    Tap(KeyCode::Tab);
    visited.push_back(events->focused());
  }
  EXPECT_EQ(visited, (std::vector<Selectable*>{music, sfx, toggle, play, music}));
}

TEST_F(FocusTest, ArrowsMoveToTheNearestControlThatWay) {
  Tap(KeyCode::Tab);
  ASSERT_EQ(events->focused(), music);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(events->focused(), sfx);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(events->focused(), toggle);
  Tap(KeyCode::DownArrow);  // Play and Back are as near; Play comes first
  EXPECT_EQ(events->focused(), play);
  Tap(KeyCode::RightArrow);  // a button does not use the arrow: the focus moves
  EXPECT_EQ(events->focused(), back);
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(events->focused(), toggle);
}

TEST_F(FocusTest, ArrowsAloneDoNotStartTheFocus) {
  // The game steers with the arrows: only Tab starts keyboard navigation.
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(events->focused(), nullptr);
  EXPECT_FALSE(events->IsKeyboardCaptured());
}

TEST_F(FocusTest, EnterAndSpacePressTheFocusedControl) {
  events->SetFocus(play);
  Tap(KeyCode::Return);
  EXPECT_EQ(playClicks, 1);
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  EXPECT_EQ(playClicks, 2);
  EXPECT_TRUE(events->IsKeyboardCaptured()) << "Space belongs to the focused control";
  engine.RunFrames(3);
  EXPECT_EQ(playClicks, 2) << "a held Space presses once";
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(1);

  events->SetFocus(toggle);
  Tap(KeyCode::Space);
  EXPECT_TRUE(toggle->isOn);
}

TEST_F(FocusTest, SpaceStaysTheUisUntilReleasedEvenWhenItsControlGoesAway) {
  Subscription hide = play->onClick.Subscribe([this] { canvas->gameObject()->SetActive(false); });
  events->SetFocus(play);
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  EXPECT_EQ(playClicks, 1);
  engine.RunFrames(2);
  EXPECT_EQ(events->focused(), nullptr) << "its screen was hidden";
  EXPECT_TRUE(events->IsKeyboardCaptured());
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(2);
  EXPECT_FALSE(events->IsKeyboardCaptured());
}

TEST_F(FocusTest, TheFocusLeavesControlsThatAreHiddenOrSwitchedOff) {
  events->SetFocus(back);
  engine.RunFrames(1);
  EXPECT_EQ(events->focused(), back);
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  engine.RunFrames(1);
  EXPECT_EQ(events->focused(), nullptr);
  Tap(KeyCode::Tab);
  EXPECT_EQ(events->focused(), nullptr) << "nothing on the screen takes the focus";
}

TEST_F(FocusTest, APointerPressDropsTheKeyboardFocus) {
  events->SetFocus(sfx);
  Click(kMiddle + Vector2{700, 400});
  EXPECT_EQ(events->focused(), nullptr);
}

TEST_F(FocusTest, EscapeRaisesOnBack) {
  int backs = 0;
  Subscription s = events->OnBack.Subscribe([&] { ++backs; });
  Tap(KeyCode::Escape);
  events->SetFocus(play);
  Tap(KeyCode::Escape);
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(playClicks, 0);
}

TEST_F(FocusTest, EnterAndSpacePressTheDefaultControlOnceItStandsStill) {
  play->isDefault = true;
  // A key in the very frame the control appears is not its: a tap meant for the game.
  play->gameObject()->SetActive(false);
  engine.RunFrames(1);
  play->gameObject()->SetActive(true);
  Tap(KeyCode::Return);
  EXPECT_EQ(playClicks, 0) << "pressed as it appeared";
  Tap(KeyCode::Return);
  EXPECT_EQ(playClicks, 1);
  EXPECT_EQ(events->focused(), nullptr) << "the default press draws no focus";
  Tap(KeyCode::Space);
  EXPECT_EQ(playClicks, 2);
  // While it moves (a screen sliding in) it takes no key either.
  auto* rt = play->gameObject()->GetComponent<RectTransform>();
  for (int i = 0; i < 3; ++i) {
    rt->anchoredPosition.x += 10;
    Tap(KeyCode::Return);
  }
  EXPECT_EQ(playClicks, 2);
  // Tab starts at it.
  Tap(KeyCode::Tab);
  EXPECT_EQ(events->focused(), play);
}

TEST_F(FocusTest, SpaceWithoutADefaultControlStaysTheGames) {
  Tap(KeyCode::Space);
  Tap(KeyCode::Return);
  EXPECT_EQ(playClicks, 0);
  EXPECT_FALSE(events->IsKeyboardCaptured());
}

TEST_F(FocusTest, ACoveredControlIsOutOfTheKeyboardsReach) {
  // A dim over the lower half of the panel, as a screen above covers the one below.
  RectTransform* dim = MakeRect(*canvas, "Dim", {0.5f, 0.5f}, {0, -150}, {1920, 200});
  dim->gameObject()->AddComponent<Image>();
  play->isDefault = true;
  std::vector<Selectable*> order = events->FocusOrder();
  EXPECT_EQ(order, (std::vector<Selectable*>{music, sfx, toggle}));
  EXPECT_EQ(events->DefaultControl(), nullptr);
  Tap(KeyCode::Return);
  Tap(KeyCode::Return);
  EXPECT_EQ(playClicks, 0);
}

TEST_F(FocusTest, ThePhonesBackGestureRaisesOnBack) {
  int backs = 0;
  Subscription s = events->OnBack.Subscribe([&] { ++backs; });
  Tap(KeyCode::Back);
  EXPECT_EQ(backs, 1);
}

class PointerOwnership : public FocusTest {};

// Asks what the game asks, once every fixed step.
class Asker final : public Behaviour {
  EMBER_COMPONENT(Asker)
  std::vector<bool> answers;
  void FixedUpdate() override { answers.push_back(EventSystem::current()->IsPointerOverControl()); }
};

TEST_F(PointerOwnership, APressThatBeganOnAControlIsTheUisUntilItEnds) {
  input.SetMousePosition(kMiddle + Vector2{-150, 100});  // on Play
  input.SetMouseButton0(true);
  engine.RunFrames(1);
  EXPECT_TRUE(events->IsPointerOverControl());
  DragTo(kMiddle + Vector2{800, 400});  // off every control, still held
  EXPECT_TRUE(events->IsPointerOverControl());
  input.SetMouseButton0(false);
  engine.RunFrames(1);
  EXPECT_TRUE(events->IsPointerOverControl()) << "the release is the UI's too";
  engine.RunFrames(1);
  EXPECT_FALSE(events->IsPointerOverControl());

  // A press that began off the controls is the game's, even when it moves onto one.
  PressAt(kMiddle + Vector2{800, 400});
  EXPECT_FALSE(events->IsPointerOverControl());
  DragTo(kMiddle + Vector2{-150, 100});
  EXPECT_FALSE(events->IsPointerOverControl());
  Release();
  EXPECT_EQ(playClicks, 0);
}

TEST_F(PointerOwnership, TheAnswerIsRightBeforeTheFramesUpdateHasRun) {
  // The game asks in FixedUpdate, before the EventSystem's Update has seen the press.
  Asker* asker = GameObject::Create("Asker")->AddComponent<Asker>();
  input.SetMousePosition(kMiddle + Vector2{150, 100});  // on Back
  input.SetMouseButton0(true);
  engine.RunFrames(1);
  input.SetMouseButton0(false);
  input.SetMousePosition(kMiddle + Vector2{800, 0});
  engine.RunFrames(1);
  engine.RunFrames(1);
  EXPECT_EQ(asker->answers, (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace ember::test
