// A round of the real game scene played beside a stand-in of the menu scene, the way the game
// runs them: the flame finds the HUD on the menu's "Hud" view and the round finds the result
// screen on "Result", so distance, room names, the boost badge, the result, Continue and the
// next Play all reach the screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fire/fire_system.h"
#include "fire/fire_wall.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/audio/audio_source.h"
#include "platform/controls/button.h"
#include "platform/engine/debug.h"
#include "platform/format/string_format.h"
#include "platform/scenes/scene_manager.h"
#include "player/player.h"
#include "screens/screens_fixture.h"

namespace ember::screens_test {
namespace {

class RoundTripTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    // The wall's burning sound, beside the music, so that what is heard after the round shows.
    auto* burning = GameObject::Create("Burning")->AddComponent<AudioSource>();
    burning->playOnAwake = false;
    burning->clip = audio->AddClip("Burning", std::vector<float>(1000, 0), 1, 10);
    Sounds::AddSources({Sounds::Registered("Music (1)"), burning});
    BuildMenu();
    // What the menu does once the game scene has loaded behind the loading screen.
    ASSERT_NE(SceneManager::LoadScene("Generator", LoadSceneMode::Additive), kNoScene);
    group()->ShowView("Hud", false);
    engine.RunFrames(2);
  }
  std::string Hud(const char* path) const { return TextOf("Hud", path); }
  std::string Result(const char* path) const {
    return TextOf("Result", std::string("Panel/") + path);
  }
  bool Wanted(const char* view) const { return group()->GetViewByName(view)->wantedVisibility(); }
};

TEST_F(RoundTripTest, ARoundReachesTheHudAndTheResultAndContinueLeadsToTheNextRound) {
  ASSERT_TRUE(Level::Instance);
  Level& level = *Level::Instance;
  UIHud& h = *hud();
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
  EXPECT_TRUE(h.IsShowingBoost());  // ready at once after the restart
  EXPECT_TRUE(h.ShowWhenBoostIsReady->activeSelf());
  EXPECT_EQ(Hud("RoomName"), "Korridoren");

  LogCapture log;
  input.SetKey(KeyCode::Space, true);
  std::vector<std::string> rooms{Hud("RoomName")};
  bool distanceFollowed = true;
  for (int frame = 0; frame < 20000 && GameSession::Instance().state() != GameState::Result;
       ++frame) {
    engine.RunFrames(1);
    if (Hud("RoomName") != rooms.back()) rooms.push_back(Hud("RoomName"));
    if (GameSession::Instance().state() == GameState::Playing)
      distanceFollowed =
          distanceFollowed &&
          Hud("TopLeft/Distance") == Format("{0} m", static_cast<int>(level.DistanceTraveled));
  }
  input.SetKey(KeyCode::Space, false);
  ASSERT_EQ(GameSession::Instance().state(), GameState::Result);
  EXPECT_TRUE(distanceFollowed);
  EXPECT_GT(level.DistanceTraveled, 20);
  ASSERT_GE(rooms.size(), 2u) << "the flame never left the first room";
  EXPECT_EQ(rooms[1], "Klassrum 1");  // the second room of the school, numbered

  // The result screen took the HUD's place with the round's figures.
  std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Cannot find result view"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SetResult"), lines.end());
  EXPECT_TRUE(Wanted("Result"));
  EXPECT_FALSE(Wanted("Hud"));
  EXPECT_EQ(Result("Title"), level.LastRoundSucceeded() ? "Resultat" : "Game Over");
  EXPECT_EQ(Result("Distance"), Format("{0:0} meter", level.DistanceTraveled));
  EXPECT_FLOAT_EQ(GameSession::Instance().GetHighscore(), level.DistanceTraveled);
  EXPECT_EQ(Result("Highscore"), Format("Rekord: {0:0} meter", level.DistanceTraveled));
  EXPECT_EQ(Result("Cost").rfind("Förstörelse: ", 0), 0u) << Result("Cost");
  EXPECT_EQ(Result("CostItem").rfind("Vilket motsvarar ca ", 0), 0u) << Result("CostItem");
  EXPECT_FALSE(h.IsShowingBoost());
  engine.RunFor(1);
  EXPECT_FALSE(Screen("Hud")->activeSelf());
  // Behind the result the wall still burns and roars.
  FireWall* wall = FireWall::Instance();
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(wall->IsOnFire());
  AudioSource* roar = Sounds::Registered("Burning");
  ASSERT_TRUE(roar->isPlaying());

  // Continue: the fire stops at once, the wall goes out and back to wait at its start, and the
  // main menu shows the burnt school without the wall's roar.
  Screen("Result")
      ->transform()
      .Find("Panel/Continue")
      ->gameObject()
      ->GetComponent<Button>()
      ->Press();
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  EXPECT_TRUE(Wanted("Main"));
  ASSERT_TRUE(FireSystem::Instance);
  EXPECT_FALSE(FireSystem::Instance->Running());
  EXPECT_EQ(FireSystem::Instance->GetFireCount(), 0);
  EXPECT_FALSE(wall->IsOnFire());
  EXPECT_EQ(wall->Body()->position().x, FireWall::kDormantX);
  engine.RunFor(1);
  EXPECT_FALSE(roar->isPlaying());

  // The next Play restarts the loaded game scene: the HUD again, the record on it, the room
  // counts from the start.
  float record = GameSession::Instance().GetHighscore();
  Menus::Instance->PlayGameWithoutCutscene();
  engine.RunFor(0.6);
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
  EXPECT_TRUE(Wanted("Hud"));
  EXPECT_FALSE(Screen("Result")->activeSelf());
  EXPECT_EQ(Hud("TopLeft/Record"), Format("Rekord:\n{0:0} meter", record));
  EXPECT_EQ(Hud("RoomName"), "Korridoren");
  EXPECT_TRUE(h.IsShowingBoost());
}

TEST_F(RoundTripTest, TheFlameFeedsTheBoostGaugeWhileTheBoostRecharges) {
  UIHud& h = *hud();
  Player& flame = *Player::Instance;
  input.SetKey(KeyCode::Space, true);
  engine.RunFor(1);
  ASSERT_EQ(GameSession::Instance().state(), GameState::Playing);
  EXPECT_TRUE(h.IsShowingBoost());
  input.SetKey(KeyCode::RightArrow, true);
  engine.RunFor(0.1);
  input.SetKey(KeyCode::RightArrow, false);
  EXPECT_FALSE(h.IsShowingBoost());
  EXPECT_TRUE(h.ShowWhenBoostIsNotReady->activeSelf());
  EXPECT_FALSE(h.ShowWhenBoostIsReady->activeSelf());
  EXPECT_FLOAT_EQ(h.BoostAmountImage->fillAmount, 0);  // still pushing: below 0, clamped
  engine.RunFor(4);
  ASSERT_EQ(GameSession::Instance().state(), GameState::Playing);
  // The gauge holds the cooldown's progress of the last physics step.
  EXPECT_NEAR(h.BoostAmountImage->fillAmount, flame.BoostAmountPercentAt(Time::fixedTime()),
              0.002f);
  EXPECT_GT(h.BoostAmountImage->fillAmount, 0.15f);
}

}  // namespace
}  // namespace ember::screens_test
