// Presses go to the topmost control under them: later siblings and higher canvases first;
// what does not take presses lets them through.
#include <gtest/gtest.h>

#include "platform/controls/button.h"
#include "platform/controls/canvas_group.h"
#include "ui_fixture.h"

namespace ember::test {
namespace {

// On the 1920x1080 Screen a canvas unit is a pixel; (0, 0) is the middle, at pixel (960, 540).
constexpr Vector2 kMiddle{960, 540};

class HitTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    events = MakeEventSystem();
    canvas = MakeCanvas();
    below = MakeControl<Button>(*canvas, "Below", {0, 0}, {400, 200});
    above = MakeControl<Button>(*canvas, "Above", {100, 0}, {400, 200});
  }
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
  Button* below = nullptr;
  Button* above = nullptr;
};

TEST_F(HitTest, TheLaterSiblingIsOnTop) {
  EXPECT_EQ(events->ControlAt(kMiddle + Vector2{-150, 0}), below);  // only Below is here
  EXPECT_EQ(events->ControlAt(kMiddle), above);                     // both: Above wins
  EXPECT_EQ(events->ControlAt(kMiddle + Vector2{250, 0}), above);
  EXPECT_EQ(events->ControlAt(kMiddle + Vector2{0, 150}), nullptr);  // below both

  above->transform().SetSiblingIndex(0);
  EXPECT_EQ(events->ControlAt(kMiddle), below);
}

TEST_F(HitTest, AHigherCanvasCoversALowerOne) {
  Canvas* popup = MakeCanvas(10, "Popup");
  Button* ok = MakeControl<Button>(*popup, "Ok", {-150, 0}, {100, 100});
  EXPECT_EQ(events->ControlAt(kMiddle + Vector2{-150, 0}), ok);
  popup->sortingOrder = -10;
  EXPECT_EQ(events->ControlAt(kMiddle + Vector2{-150, 0}), below);
}

TEST_F(HitTest, GroupsThatDoNotBlockAndImagesThatAreNoTargetLetPressesThrough) {
  auto* group = above->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(events->ControlAt(kMiddle), below);
  // Under a group that does not block, nothing blocks, children included.
  RectTransform* child = MakeRect(*above, "Child", {0.5f, 0.5f}, {0, 0}, {50, 50});
  child->gameObject()->AddComponent<Image>();
  EXPECT_EQ(events->ControlAt(kMiddle), below);

  group->blocksRaycasts = true;
  EXPECT_EQ(events->ControlAt(kMiddle), above);
  // A decoration over the button that is no target does not steal its press...
  RectTransform* glow = MakeRect(*canvas, "Glow", {0.5f, 0.5f}, {0, 0}, {1000, 1000});
  glow->gameObject()->AddComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(events->ControlAt(kMiddle), above);
  // ...but a plain picture that is a target covers it and takes the press for nobody.
  glow->gameObject()->GetComponent<Image>()->raycastTarget = true;
  EXPECT_EQ(events->ControlAt(kMiddle), nullptr);
  EXPECT_TRUE(events->BlocksPointerAt(kMiddle));
}

TEST_F(HitTest, APressOnALabelBelongsToItsControl) {
  RectTransform* label = MakeRect(*above, "Label", {0.5f, 0.5f}, {0, 0}, {300, 100});
  label->gameObject()->AddComponent<Image>();
  EXPECT_EQ(events->ControlAt(kMiddle + Vector2{100, 0}), above);
}

TEST_F(HitTest, HiddenControlsAreNotHit) {
  above->gameObject()->SetActive(false);
  EXPECT_EQ(events->ControlAt(kMiddle), below);
  below->SetEnabled(false);
  below->targetGraphic->SetEnabled(false);
  EXPECT_EQ(events->ControlAt(kMiddle), nullptr);
  EXPECT_FALSE(events->BlocksPointerAt(kMiddle));
}

TEST_F(HitTest, AnOverlappingPressClicksOnlyTheTopmost) {
  int belowClicks = 0, aboveClicks = 0;
  Subscription a = below->onClick.Subscribe([&] { ++belowClicks; });
  Subscription b = above->onClick.Subscribe([&] { ++aboveClicks; });
  Click(kMiddle);
  EXPECT_EQ(aboveClicks, 1);
  EXPECT_EQ(belowClicks, 0);
}

}  // namespace
}  // namespace ember::test
