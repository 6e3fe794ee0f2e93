// Buttons, sliders, toggles and image fills: what presses, drags and keys do to them and which
// notifications they raise.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/canvas_group.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/time/time.h"
#include "ui_fixture.h"

namespace ember::test {
namespace {

// Where a control placed at {0, 0} is drawn, in pixels. Offsets added to it are pixels too, with y
// growing downwards, while y in control positions grows upwards.
constexpr Vector2 kMiddle{960, 540};

// An event system and an empty canvas; the tests add their own controls. The slider and toggle
// fixtures below build on it.
class ControlsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    events = MakeEventSystem();
    canvas = MakeCanvas();
  }
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
};

// A click needs both ends of the press on the button. The three parts try both ends on it, only
// the start, and only the end.
TEST_F(ControlsTest, AButtonClicksWhenThePressEndsOnIt) {
  // 200 wide around x = 960, so it covers pixels 860 to 1060. The offset of 300 used below lands
  // at 1260, well off it.
  Button* button = MakeControl<Button>(*canvas, "Play", {0, 0}, {200, 100});
  int clicks = 0;
  Subscription s = button->onClick.Subscribe([&] { ++clicks; });

  PressAt(kMiddle);
  EXPECT_EQ(clicks, 0) << "a press alone is no click";
  EXPECT_TRUE(button->pressed());
  Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->pressed());

  // Dragged off before letting go: no click.
  PressAt(kMiddle);
  DragTo(kMiddle + Vector2{300, 0});
  Release();
  EXPECT_EQ(clicks, 1);

  // A press that began elsewhere and ends on it is no click either.
  PressAt(kMiddle + Vector2{300, 0});
  DragTo(kMiddle);
  Release();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ControlsThatAreNotInteractableIgnorePresses) {
  Button* button = MakeControl<Button>(*canvas, "Play", {0, 0}, {200, 100});
  int clicks = 0;
  Subscription s = button->onClick.Subscribe([&] { ++clicks; });
  button->interactable = false;
  Click(kMiddle);
  // The button's own switch goes back on, so the next click can be stopped by the group alone.
  button->interactable = true;
  auto* group = button->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Click(kMiddle);
  EXPECT_EQ(clicks, 0);
  // With both switches on the same click counts, which shows that the clicks before were stopped
  // by the switches and did not simply miss.
  group->interactable = true;
  Click(kMiddle);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AButtonIsTintedByItsState) {
  Button* button = MakeControl<Button>(*canvas, "Play", {0, 0}, {200, 100});
  engine.RunFrames(1);
  EXPECT_EQ(button->targetGraphic->stateTint, button->colors.normalColor);
  PressAt(kMiddle);
  engine.RunFrames(1);
  EXPECT_EQ(button->targetGraphic->stateTint, button->colors.pressedColor);
  Release();
  button->interactable = false;
  // Setting interactable is a bare assignment, so a frame has to run before the tint is compared.
  engine.RunFrames(1);
  EXPECT_EQ(button->targetGraphic->stateTint, button->colors.disabledColor);
}

TEST_F(ControlsTest, TheMouseHighlightsWhatItIsOverAFingerOnlyWhileDown) {
  Button* button = MakeControl<Button>(*canvas, "Play", {0, 0}, {200, 100});
  // No button is held here: DragTo just moves the pointer, which is enough for a mouse to
  // highlight.
  DragTo(kMiddle);
  EXPECT_TRUE(button->hovered());
  DragTo(kMiddle + Vector2{400, 0});
  EXPECT_FALSE(button->hovered());

  input.SetTouchCount(1);
  PressAt(kMiddle);
  EXPECT_TRUE(button->hovered());
  // The touch is taken away before Release, so by then no finger is down, though the pointer's
  // position is still on the button.
  input.SetTouchCount(0);
  Release();  // the finger is gone; its last place stays the pointer's
  EXPECT_FALSE(button->hovered());
  // Further frames with the pointer still at that position: the highlight must not come back from
  // it.
  engine.RunFrames(2);
  EXPECT_FALSE(button->hovered());
}

// A slider with its fill, its handle and a record of the values it notifies. The range is left at
// its default, 0 to 1.
class SliderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // 400 wide in the middle: pixels 760 ... 1160.
    slider = MakeControl<Slider>(*canvas, "Volume", {0, 0}, {400, 40});
    fill = MakeRect(*slider, "Fill", {0, 0}, {0, 0}, {0, 0});
    // The fill starts with no width at the left edge and spans the full height. The slider moves
    // anchorMax.x to show its value, so 0.8 fills four fifths.
    fill->anchorMax = {0, 1};
    // Both of the handle's x anchors move to the value together, so it keeps its 30 by 30 size.
    handle = MakeRect(*slider, "Handle", {0, 0.5f}, {0, 0}, {30, 30});
    slider->fillRect = fill;
    slider->handleRect = handle;
    changes = slider->onValueChanged.Subscribe([this](float v) { seen.push_back(v); });
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  Subscription changes;
  std::vector<float> seen;
};

TEST_F(SliderTest, DraggedByTheMouseItFollowsThePointerWithinItsRange) {
  // The value is the pointer's place along the 400 pixels from 760: (860 - 760) / 400 = 0.25, then
  // (1060 - 760) / 400 = 0.75. At 2000 the pointer is past 1160 and the value stops at 1.
  PressAt({860, 540});  // a quarter in
  DragTo({1060, 540});  // three quarters
  DragTo({1060, 580});  // straight down: the same value, no notification
  DragTo({2000, 540});  // far off to the right: the end
  Release();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 0.25f, 1e-4f);
  EXPECT_NEAR(seen[1], 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(seen[2], 1);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 1);
  EXPECT_FLOAT_EQ(handle->anchorMax.x, 1);
}

TEST_F(SliderTest, ArrowKeysStepAFocusedSlider) {
  slider->SetValue(0.5f);
  // SetValue has notified too; dropping that entry leaves only the steps made by the keys.
  seen.clear();
  events->SetFocus(slider);
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::LeftArrow);
  ASSERT_EQ(seen.size(), 3u);
  // One tap moves the value by 0.1: 0.5, 0.6, 0.7 and back to 0.6. The tolerance is for the
  // rounding of repeated float additions.
  EXPECT_NEAR(seen[0], 0.6f, 1e-5f);
  EXPECT_NEAR(seen[1], 0.7f, 1e-5f);
  EXPECT_NEAR(seen[2], 0.6f, 1e-5f);
  EXPECT_EQ(events->focused(), slider) << "the arrows moved the slider, not the focus";
}

TEST_F(SliderTest, AHeldArrowRepeatsOnRealTimeEvenWhilePaused) {
  slider->SetValue(0);
  seen.clear();
  events->SetFocus(slider);
  engine.RunFrames(1);
  // With the time scale at 0, game time stands still, so any repeat below must be counted in real
  // time.
  Time::SetTimeScale(0);
  input.SetKey(KeyCode::RightArrow, true);
  engine.RunFor(0.39);  // the first step at once, then the repeat delay
  EXPECT_EQ(seen.size(), 1u);
  engine.RunFor(0.3);  // ten steps a second
  input.SetKey(KeyCode::RightArrow, false);
  Time::SetTimeScale(1);
  // 0.3 seconds at ten steps a second adds about three to the first step, so about four. The
  // bounds allow one more or less for where the frames fall.
  EXPECT_GE(seen.size(), 3u);
  EXPECT_LE(seen.size(), 5u);
}

TEST_F(SliderTest, ValuesAreClampedRoundedAndOnlyChangesNotify) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Past the ends the value stops at the end; whole numbers round to the nearest, 3.4 to 3 and 3.6
  // to 4. A range given backwards, 10 to 0, still accepts 5, and a NaN becomes 0.
  const Case cases[] = {{0, 1, false, 1.5f, 1}, {0, 1, false, -2, 0},
                        {0, 10, true, 3.4f, 3}, {0, 10, true, 3.6f, 4},
                        {10, 0, false, 5, 5},   {0, 1, false, std::nanf(""), 0}};
  for (const Case& c : cases) {
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    // Gives the cases a common start. It matters for the NaN: if that were merely ignored, the
    // value would stay at 0.5 instead of becoming 0.
    slider->SetValueWithoutNotify(0.5f);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value, c.expected) << c.set;
  }
  slider->minValue = 0;
  slider->maxValue = 1;
  slider->wholeNumbers = false;
  slider->SetValue(0.3f);
  seen.clear();
  slider->SetValue(0.3f);
  // Silent towards subscribers, but the fill must still move to 0.8, or the slider would show an
  // old value.
  slider->SetValueWithoutNotify(0.8f);
  EXPECT_TRUE(seen.empty());
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.8f);
  slider->SetValue(0.9f);
  EXPECT_EQ(seen, std::vector<float>{0.9f});
}

TEST_F(SliderTest, WholeNumbersStepByOne) {
  slider->maxValue = 5;
  slider->wholeNumbers = true;
  slider->SetValue(2);
  seen.clear();
  events->SetFocus(slider);
  Tap(KeyCode::RightArrow);
  // From 2 straight to 3: with whole numbers the step is 1, not the 0.1 of the tests above.
  EXPECT_EQ(seen, std::vector<float>{3});
}

class ToggleTest : public ControlsTest {
 protected:
  // The mark is attached before the state is set, and the state is set without notifying. The mark
  // lies in the toggle's middle, where the tests click, and as its child passes the press on to
  // it.
  Toggle* MakeToggle(std::string name, Vector2 position, bool on) {
    Toggle* t = MakeControl<Toggle>(*canvas, std::move(name), position, {100, 60});
    RectTransform* check = MakeRect(*t, "Check", {0.5f, 0.5f}, {0, 0}, {40, 40});
    t->graphic = check->gameObject()->AddComponent<Image>();
    t->SetIsOnWithoutNotify(on);
    return t;
  }
};

TEST_F(ToggleTest, AClickFlipsItAndNotifies) {
  Toggle* music = MakeToggle("Music", {0, 0}, false);
  std::vector<bool> seen;
  Subscription s = music->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
  Click(kMiddle);
  EXPECT_TRUE(music->isOn);
  EXPECT_TRUE(music->graphic->enabled()) << "the check mark shows while on";
  Click(kMiddle);
  EXPECT_FALSE(music->isOn);
  EXPECT_FALSE(music->graphic->enabled());
  music->SetIsOn(false);  // no change, no notification
  // A real change, from off to on, yet it must not add a third entry to seen.
  music->SetIsOnWithoutNotify(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
  auto* group = GameObject::Create("Quality")->AddComponent<ToggleGroup>();
  Toggle* high = MakeToggle("High", {-200, 0}, true);
  Toggle* medium = MakeToggle("Medium", {0, 0}, false);
  Toggle* low = MakeToggle("Low", {200, 0}, false);
  std::vector<std::string> log;
  std::vector<Subscription> subs;
  for (Toggle* t : {high, medium, low}) {
    t->group = group;
    // The lambda copies t, because the loop variable is gone by the time a toggle notifies; log
    // outlives the loop and is taken by reference.
    subs.push_back(t->onValueChanged.Subscribe(
        [&log, t](bool on) { log.push_back(t->gameObject()->name + (on ? " on" : " off")); }));
  }
  // Low is 100 wide around x = 1160. Turning it on first turns High off, and the log keeps that
  // order. Medium was off already and says nothing.
  Click(kMiddle + Vector2{200, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"High off", "Low on"}));
  EXPECT_TRUE(low->isOn);
  EXPECT_FALSE(high->isOn);
  EXPECT_FALSE(medium->isOn);

  log.clear();
  Click(kMiddle + Vector2{200, 0});  // the one that is on stays on
  EXPECT_TRUE(low->isOn);
  EXPECT_TRUE(log.empty());

  // The very click that was refused above now turns Low off and leaves the group with none on.
  group->allowSwitchOff = true;
  Click(kMiddle + Vector2{200, 0});
  EXPECT_FALSE(low->isOn);
}

TEST(ImageFill, AmountsAreClampedAndFillFromTheStartEdge) {
  Engine engine;
  auto* image = GameObject::Create("Gauge")->AddComponent<Image>();
  struct Case {
    float set, expected;
  };
  for (Case c : {Case{0.4f, 0.4f}, Case{-1, 0}, Case{3, 1}}) {
    image->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image->fillAmount, c.expected);
  }
  image->SetFillAmount(0.25f);
  // The amount of 0.25 is kept while the type is simple but has no effect on the fraction until
  // the type is Filled.
  EXPECT_EQ(image->FilledFraction(), (Rect{0, 0, 1, 1})) << "a simple image is always whole";
  image->type = ImageType::Filled;
  // The amount becomes the width here and the height once the method is Vertical; in both cases
  // the rectangle starts at 0, 0.
  EXPECT_EQ(image->FilledFraction(), (Rect{0, 0, 0.25f, 1}));
  image->fillMethod = FillMethod::Vertical;
  EXPECT_EQ(image->FilledFraction(), (Rect{0, 0, 1, 0.25f}));
}

}  // namespace
}  // namespace ember::test
