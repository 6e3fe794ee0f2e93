// The keys a player tries, played as the app runs: the menu scene, the game scene it loads, and
// every key and click through the real input dispatcher.
#include <chrono>
#include <functional>
#include <thread>

#include "flow/level.h"
#include "menu_screens.h"
#include "platform/controls/event_system.h"
#include "platform/controls/ui_layout.h"
#include "platform/scenes/scene_manager.h"
#include "player/player.h"
#include "screens/pause_settings.h"

namespace ember::testing_app {
namespace {

constexpr double kFrame = 1.0 / 60;

class MenuKeysTest : public MenuScreens {
 protected:
  GameState State() const { return GameSession::Instance().state(); }
  bool Shown(const std::string& view) const { return ViewNamed(view)->gameObject()->activeSelf(); }
  bool PanelOpen() const {
    return Shown("PauseSettings") && ViewNamed("PauseSettings")
                                         ->gameObject()
                                         ->GetComponent<PauseSettings>()
                                         ->HasCloseListeners();
  }

  void Frame() { engine.RunFrames(1, kFrame); }
  void Tap(KeyCode key) {
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    Frame();
  }
  // A click at the middle of the control, pressed and released as the pointer does.
  void Click(const std::string& path) {
    GameObject* control = Object(path);
    ASSERT_TRUE(control && control->activeInHierarchy()) << path;
    UiLayout layout;
    layout.Build(Screen::width(), Screen::height());
    const UiNode* node = layout.Find(control);
    ASSERT_TRUE(node) << path;
    input.SetMousePosition(
        {node->rect.x + node->rect.width / 2, node->rect.y + node->rect.height / 2});
    input.SetMouseButton0(true);
    Frame();
    input.SetMouseButton0(false);
    Frame();
  }
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      // The game scene's file is read on a worker; no game time passes meanwhile.
      const SceneLoadSystem* loads = engine.GetSystem<SceneLoadSystem>();
      if (loads && loads->pendingCount() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.RunFrames(1, 0);
        t -= kFrame;
        continue;
      }
      Frame();
    }
    return done();
  }

  // "Spela" pressed with Enter (its screen's obvious button), the cutscene skipped with Space,
  // the game scene loaded: the round waits for its first press.
  void StartFirstRound() {
    RunSeconds(1);  // the main menu has come in
    Tap(KeyCode::Return);
    ASSERT_TRUE(RunUntil([&] { return State() == GameState::CutsceneIntro; }, 3))
        << "Enter did not press Spela";
    ASSERT_TRUE(RunUntil(
        [&] {
          if (State() == GameState::CutsceneIntro && !menus->isLoading()) Tap(KeyCode::Space);
          return State() == GameState::WaitingToPlay && Level::Instance && Shown("Hud");
        },
        30));
    RunSeconds(0.5);
  }
  // Flies until the distance has grown past `metres`.
  void FlyTo(float metres) {
    input.SetKey(KeyCode::Space, true);
    ASSERT_TRUE(RunUntil([&] { return Level::Instance->DistanceTraveled > metres; }, 20));
    input.SetKey(KeyCode::Space, false);
  }
  float Distance() const { return Level::Instance->DistanceTraveled; }
};

TEST_F(MenuKeysTest, EscapePBackAndALostWindowPauseTheRoundAndEscapeClosesThePanel) {
  StartFirstRound();
  if (HasFatalFailure()) return;
  FlyTo(5);
  if (HasFatalFailure()) return;
  ASSERT_EQ(State(), GameState::Playing);
  EXPECT_FALSE(Screen::cursorVisible()) << "the pointer hides over a round in play";

  struct Pause {
    const char* what;
    std::function<void()> press;
    KeyCode close;
  };
  const Pause pauses[] = {
      {"Escape", [&] { Tap(KeyCode::Escape); }, KeyCode::Escape},
      {"P", [&] { Tap(KeyCode::P); }, KeyCode::P},
      {"the back gesture", [&] { Tap(KeyCode::Back); }, KeyCode::Back},
      {"the window losing its focus",
       [&] {
         input.SetFocused(false);
         Frame();
         Frame();
         input.SetFocused(true);
         Frame();
       },
       KeyCode::Escape},
  };
  for (const Pause& pause : pauses) {
    SCOPED_TRACE(pause.what);
    pause.press();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(Object("PauseSettings/Panel/EndRound")->activeSelf()) << "Avsluta rundan";
    EXPECT_TRUE(Screen::cursorVisible()) << "the panel has buttons";
    const float paused = Distance();
    RunSeconds(3);
    EXPECT_EQ(Distance(), paused) << "the flame stands still while paused";
    EXPECT_TRUE(PanelOpen());

    Tap(pause.close);
    EXPECT_FALSE(PanelOpen());
    RunSeconds(0.6);  // play resumes half a second after the close
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_FALSE(Screen::cursorVisible());
  }
}

TEST_F(MenuKeysTest, EnterAndSpacePressTheObviousButtonAndTabSkipsCoveredScreens) {
  StartFirstRound();
  if (HasFatalFailure()) return;
  FlyTo(3);
  if (HasFatalFailure()) return;
  // Space is the flame's while no screen with buttons is up: it did not pause the round.
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_FALSE(PanelOpen());

  Tap(KeyCode::Escape);
  RunSeconds(0.6);  // the panel has come in
  EventSystem* events = EventSystem::current();
  ASSERT_TRUE(events);
  Selectable* pause = Object("Hud/Pause")->GetComponent<Selectable>();
  ASSERT_TRUE(pause);
  for (int i = 0; i < 30; ++i) {
    Tap(KeyCode::Tab);
    ASSERT_TRUE(events->focused());
    EXPECT_NE(events->focused(), pause) << "Tab reached the HUD under the panel";
  }
  // A pointer press drops the focus; then Space presses the panel's obvious button: Stäng.
  input.SetMousePosition({1, 1});
  input.SetMouseButton0(true);
  Frame();
  input.SetMouseButton0(false);
  Frame();
  ASSERT_FALSE(events->focused());
  Tap(KeyCode::Space);
  EXPECT_FALSE(PanelOpen()) << "Space pressed Stäng";
  RunSeconds(0.6);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MenuKeysTest, SpelaIgenStartsTheNextRoundInOnePress) {
  StartFirstRound();
  if (HasFatalFailure()) return;
  FlyTo(5);
  if (HasFatalFailure()) return;
  // "Avsluta rundan" ends the round as if caught, with its result screen.
  Tap(KeyCode::Escape);
  RunSeconds(0.6);
  Click("PauseSettings/Panel/EndRound");
  if (HasFatalFailure()) return;
  EXPECT_EQ(State(), GameState::Result);
  EXPECT_EQ(Time::timeScale(), 1) << "the fire burns on behind the result";
  ASSERT_TRUE(RunUntil([&] { return Shown("Result") && !Shown("PauseSettings"); }, 2));
  EXPECT_EQ(TextAt("Result/Panel/Title")->text, "Game Over");
  RunSeconds(1);
  EXPECT_TRUE(Screen::cursorVisible());

  const double pressedAt = Time::realtimeSinceStartup();
  Click("Result/Panel/PlayAgain");
  if (HasFatalFailure()) return;
  EXPECT_EQ(State(), GameState::WaitingToPlay) << "the round restarted at once";
  EXPECT_TRUE(Shown("Hud"));
  EXPECT_FALSE(Shown("Main")) << "no menu between the rounds";
  EXPECT_TRUE(menus->IsSchoolBurnt) << "back in the menu the school stands burnt";
  EXPECT_TRUE(menus->RepairButton->activeSelf());
  // The next press flies: under a second after "Spela igen".
  input.SetKey(KeyCode::Space, true);
  ASSERT_TRUE(RunUntil([&] { return State() == GameState::Playing; }, 1));
  EXPECT_LT(Time::realtimeSinceStartup() - pressedAt, 1.0);
  input.SetKey(KeyCode::Space, false);
  ASSERT_TRUE(RunUntil([&] { return !Shown("Result"); }, 2)) << "the result screen went";
}

TEST_F(MenuKeysTest, EscapeGoesBackOneStepAndNeverQuitsTheMenu) {
  RunSeconds(1);
  // The settings from the main menu: Escape closes them, back to the menu.
  Click("Main/SettingsButton");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(PanelOpen());
  EXPECT_FALSE(Object("PauseSettings/Panel/EndRound")->activeSelf())
      << "no round to end from the menu";
  RunSeconds(0.6);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(PanelOpen());
  RunSeconds(0.6);
  // At the main menu Escape, P and back change nothing.
  for (KeyCode key : {KeyCode::Escape, KeyCode::P, KeyCode::Back}) Tap(key);
  RunSeconds(0.6);
  EXPECT_EQ(State(), GameState::MainMenu);
  EXPECT_TRUE(Shown("Main"));
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(Screen::cursorVisible());
}

}  // namespace
}  // namespace ember::testing_app
