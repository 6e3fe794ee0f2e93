// The game opened the way the app opens it: the sounds registered first, then a single load of
// the game scene. Sound fades (the start of every play included) must keep running after that
// load, or the game is silent although every sound works on its own.
#include <gtest/gtest.h>

#include "app/game_sounds.h"
#include "app/play_again.h"
#include "app/start_scene.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scenes/scene_manager.h"

namespace ember {
namespace {

class GameStart : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Sounds::Clear();
    SetAssetRoot(EMBER_ASSETS_DIR);
    engine.SetInputSource(&input);
  }
  void TearDown() override {
    GameSession::Instance().SetState(GameState::Uninitialized);
    Sounds::Clear();
    Debug::SetEchoToStderr(true);
  }
  void Seconds(double s) { engine.RunFor(s, 1.0 / 60); }

  ScriptedInput input;
  Engine engine;
};

TEST_F(GameStart, TheMusicOfPlayIsPlayingASecondAfterTheFirstPress) {
  ASSERT_NE(app::LoadGameScene(app::kGameScene), kNoScene);
  Seconds(0.5);
  input.SetKey(KeyCode::Space, true);
  Seconds(1.0);
  ASSERT_EQ(GameSession::Instance().state(), GameState::Playing);
  AudioSource* music = Sounds::Registered("Music (1)");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_GT(music->volume, 0.9f);
  // The updater that runs the fades outlived the load.
  EXPECT_NE(GameObject::Find("SoundsLateUpdater"), nullptr);
}

TEST_F(GameStart, ALaterSingleLoadKeepsTheFadesRunning) {
  ASSERT_NE(app::LoadGameScene(app::kGameScene), kNoScene);
  ASSERT_NE(SceneManager::LoadScene(app::kGameScene), kNoScene);  // a second single load
  input.SetKey(KeyCode::Space, true);
  Seconds(1.0);
  AudioSource* music = Sounds::Registered("Music (1)");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
}

// In the window, an ended round waits for the player to let go and press again.
TEST_F(GameStart, AnEndedRoundStartsAgainAtTheNextPressAfterALetGo) {
  ASSERT_NE(app::LoadGameScene(app::kGameScene), kNoScene);
  app::PlayAgain playAgain;
  auto frames = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      playAgain.Frame();
      engine.RunFrames(1, 1.0 / 60);
    }
  };
  GameSession& session = GameSession::Instance();
  input.SetKey(KeyCode::Space, true);
  frames(1);
  ASSERT_EQ(session.state(), GameState::Playing);
  Level::Instance->Finish(false);
  frames(3);  // still held from the flight: no new round
  EXPECT_EQ(session.state(), GameState::Result);
  input.SetKey(KeyCode::Space, false);
  frames(0.2);
  input.SetKey(KeyCode::Space, true);
  frames(0.2);
  EXPECT_EQ(session.state(), GameState::Playing);  // restarted, and the press starts the round
  EXPECT_TRUE(Level::Instance->Running());
}

}  // namespace
}  // namespace ember
