// The menu scene opened the way `ember play` opens it, walked through to a round and back:
// intro, main menu, the Play button, the intro cutscene's own end, the game scene loaded on top,
// a round, the result, the burnt school and its rebuild. Scene loads complete in the frame loop.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/fresh_game.h"
#include "app/game_sounds.h"
#include "app/play_again.h"
#include "app/start_scene.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/audio/audio_source.h"
#include "platform/controls/button.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scenes/scene_manager.h"
#include "screens/menus.h"
#include "ui/view_group.h"

namespace ember {
namespace {

class MenuStart : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartFromAFreshGame();
    engine.SetInputSource(&input);
  }
  void TearDown() override {
    GameSession::Instance().SetState(GameState::Uninitialized);
    Sounds::Clear();
    PlayerPrefs::Close();
    Debug::SetEchoToStderr(true);
  }

  // Frames of 1/60 s, each with a little wall time for the loader's worker thread.
  bool RunUntil(const std::function<bool()>& done, double limit = 10) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (done()) return true;
      playAgain.Frame();
      engine.RunFrames(1, 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // The game scene is read on a worker thread: waits up to 30 s of wall time, whatever the load
  // on the machine, with the frames going on meanwhile.
  bool RunUntilLoaded(Menus& menus) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (menus.isLoading() && std::chrono::steady_clock::now() < until) {
      playAgain.Frame();
      engine.RunFrames(1, 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !menus.isLoading();
  }
  bool RunUntil(GameState state, double limit = 10) {
    return RunUntil([state] { return GameSession::Instance().state() == state; }, limit);
  }
  bool ViewShown(const char* name) const {
    View* view = Menus::Instance->viewGroup->GetViewByName(name);
    return view && view->gameObject()->activeInHierarchy();
  }
  int SourcesNamed(const char* name) const {
    int n = 0;
    for (AudioSource* s : engine.FindObjectsOfType<AudioSource>(true))
      if (s->gameObject()->name == name) ++n;
    return n;
  }

  ScriptedInput input;
  Engine engine;
  app::PlayAgain playAgain;
};

TEST_F(MenuStart, WalksFromTheIntroToARoundAndBackToTheRebuiltSchool) {
  ASSERT_NE(app::LoadGameScene(app::kStartScene), kNoScene);
  ASSERT_TRUE(Menus::Instance);
  Menus& menus = *Menus::Instance;
  // The menu brought the sounds, once.
  ASSERT_NE(Sounds::Registered("Click"), nullptr);
  EXPECT_EQ(SourcesNamed("Click"), 1);
  EXPECT_TRUE(ViewShown("Intro"));

  ASSERT_TRUE(RunUntil(GameState::MainMenu));
  ASSERT_TRUE(RunUntil([&] { return !menus.viewGroup->IsAnyViewInTransition(); }));
  EXPECT_TRUE(menus.School->activeInHierarchy());
  ASSERT_TRUE(menus.PlayButton->activeInHierarchy());
  menus.PlayButton->GetComponent<Button>()->Press();

  // The cutscene plays to its own end, then the game loads behind the loading screen.
  ASSERT_TRUE(RunUntil(GameState::CutsceneIntro));
  EXPECT_TRUE(ViewShown("CutsceneIntro"));
  ASSERT_TRUE(RunUntil([&] { return menus.isLoading(); }, 6));
  EXPECT_TRUE(ViewShown("Loading"));
  ASSERT_TRUE(RunUntilLoaded(menus));
  ASSERT_NE(SceneManager::GetSceneByName("Generator"), kNoScene);
  ASSERT_TRUE(Level::Instance);
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
  ASSERT_TRUE(RunUntil([&] { return !ViewShown("Loading"); }, 2));
  EXPECT_TRUE(ViewShown("Hud"));
  EXPECT_EQ(SourcesNamed("Click"), 1);  // the game scene brought no second set

  input.SetKey(KeyCode::Space, true);
  ASSERT_TRUE(RunUntil(GameState::Playing, 2));
  Level::Instance->Finish(false);
  EXPECT_EQ(GameSession::Instance().state(), GameState::Result);
  // With the menu there, a press does not restart the round: the result's Continue leads on.
  input.SetKey(KeyCode::Space, false);
  RunUntil([] { return false; }, 0.5);
  input.SetKey(KeyCode::Space, true);
  RunUntil([] { return false; }, 2);
  EXPECT_NE(GameSession::Instance().state(), GameState::WaitingToPlay);
  input.SetKey(KeyCode::Space, false);

  menus.GotoMainMenu();
  ASSERT_TRUE(RunUntil([&] { return !menus.viewGroup->IsAnyViewInTransition(); }));
  EXPECT_TRUE(ViewShown("Main"));
  EXPECT_TRUE(menus.SchoolBurnt->activeInHierarchy());
  ASSERT_TRUE(menus.RepairButton->activeInHierarchy());
  EXPECT_FALSE(menus.PlayButton->activeInHierarchy());

  menus.RepairButton->GetComponent<Button>()->Press();
  EXPECT_EQ(GameSession::Instance().state(), GameState::Cutscene);
  ASSERT_TRUE(RunUntil(GameState::MainMenu, 6));  // the rebuild animation's own end
  EXPECT_TRUE(menus.School->activeInHierarchy());
  EXPECT_TRUE(menus.PlayButton->activeInHierarchy());

  menus.PlayButton->GetComponent<Button>()->Press();
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
  EXPECT_FALSE(menus.isLoading());
}

}  // namespace
}  // namespace ember
