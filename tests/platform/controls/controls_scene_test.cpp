// The screen of every control (scenes/Controls.json) as the data builds it: references between
// its controls resolved, and the controls working when pressed where they are drawn.
#include <gtest/gtest.h>

#include "platform/controls/button.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/controls/ui_layout.h"
#include "platform/scenes/scene_manager.h"
#include "ui_fixture.h"

namespace ember::test {
namespace {

class ControlsScene : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Screen::SetSize(1080, 2340);  // a tall phone
    ASSERT_NE(SceneManager::LoadScene("Controls"), kNoScene);
    engine.RunFrames(1);
    events = EventSystem::current();
    ASSERT_TRUE(events) << "the screen brings its own";
  }
  template <class T>
  T* Find(const char* path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_TRUE(go) << path;
    return go ? go->GetComponent<T>() : nullptr;
  }
  Vector2 CentreOf(const Component& c) {
    UiLayout layout;
    layout.Build(Screen::width(), Screen::height());
    const UiNode* node = layout.Find(c.gameObject());
    EXPECT_TRUE(node);
    return node ? Vector2{node->rect.x + node->rect.width / 2, node->rect.y + node->rect.height / 2}
                : Vector2{};
  }
  EventSystem* events = nullptr;
};

TEST_F(ControlsScene, ItsControlsAreWiredAndRespondWhereTheyAreDrawn) {
  auto* music = Find<Slider>("Canvas/Panel/MusicVolumeRow/MusicVolume");
  auto* play = Find<Button>("Canvas/Panel/Play");
  auto* high = Find<Toggle>("Canvas/Panel/QualityUltra");
  auto* low = Find<Toggle>("Canvas/Panel/QualityLow");
  ASSERT_TRUE(music && play && high && low);
  EXPECT_TRUE(music->fillRect);
  EXPECT_TRUE(music->handleRect);
  EXPECT_TRUE(high->group);
  EXPECT_EQ(high->group.Get(), low->group.Get());

  int clicks = 0;
  Subscription s = play->onClick.Subscribe([&] { ++clicks; });
  Click(CentreOf(*play));
  EXPECT_EQ(clicks, 1);

  Click(CentreOf(*low));
  EXPECT_TRUE(low->isOn);
  EXPECT_FALSE(high->isOn);

  Vector2 slider = CentreOf(*music);
  PressAt(slider);
  Release();
  EXPECT_NEAR(music->value, 0.5f, 0.01f);

  // The greyed-out button sits under a group that is not interactable.
  auto* reset = Find<Button>("Canvas/Panel/Reset");
  ASSERT_TRUE(reset);
  EXPECT_FALSE(reset->IsInteractable());
}

}  // namespace
}  // namespace ember::test
