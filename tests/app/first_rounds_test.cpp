// A new player's first rounds as the app plays them: the menu scene, every press through the
// input dispatcher, a bot at the keys. The first round tells how to fly until the flame has
// risen and boosted, later rounds no longer do; passing the stored record says "Nytt rekord!"
// on the HUD and on the result screen, and the matchboxes caught are counted on both.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bots.h"
#include "app/fresh_game.h"
#include "app/menu_playthrough.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"
#include "screens/result_texts.h"
#include "screens/ui_hud.h"
#include "screens/ui_result.h"

namespace ember {
namespace {

class FirstRoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartFromAFreshGame();
    engine.emplace();
    Random::InitState(3);
    bot = app::MakeBot("steady", 3);
    playthrough = std::make_unique<app::MenuPlaythrough>(*engine, bot.get(), 3);
    ASSERT_TRUE(playthrough->LoadMenu());
    // What the HUD says as each round waits for its first press.
    waiting = GameSession::Instance().OnGameStateChanged.Subscribe([this](GameState state) {
      if (state != GameState::WaitingToPlay) return;
      const UIHud* hud = UIHud::Find();
      hintsWhileWaiting.push_back(hud ? hud->ShownHint() : "<no HUD>");
      if (hud && hud->Hint) hintPanelShown.push_back(hud->Hint->activeInHierarchy());
    });
  }
  void TearDown() override {
    waiting = {};
    playthrough.reset();
    GameSession::Instance().SetState(GameState::Uninitialized);
    engine.reset();
    PlayerPrefs::DeleteAll();
    Sounds::Clear();
    Debug::SetEchoToStderr(true);
  }

  std::optional<Engine> engine;
  std::unique_ptr<app::Bot> bot;
  std::unique_ptr<app::MenuPlaythrough> playthrough;
  Subscription waiting;
  std::vector<std::string> hintsWhileWaiting;
  std::vector<bool> hintPanelShown;
};

TEST_F(FirstRoundsTest, TheHintShowsUntilRisenAndBoostedAndNeverAgain) {
  GameSession& session = GameSession::Instance();
  ASSERT_TRUE(playthrough->RunUntil(app::MenuMoment::RoundStarted, 120));
  // Pressed with the pointer and tapped with Space: the words of the keys and mouse.
  EXPECT_EQ(hintsWhileWaiting,
            std::vector<std::string>{"Håll mellanslag eller musknappen för att stiga"});
  UIHud* hud = UIHud::Find();
  ASSERT_NE(hud, nullptr);
  // The bot's first press rose and it boosts as soon as the boost is ready: both parts are
  // followed within a few frames, and the hint is gone.
  for (int i = 0; i < 10; ++i) playthrough->Frame();
  EXPECT_TRUE(session.GetHintRiseDone());
  EXPECT_TRUE(session.GetHintBoostDone());
  EXPECT_EQ(hud->ShownHint(), "");
  EXPECT_FALSE(hud->Hint->activeInHierarchy());

  // The next round, through the result screen, "Fortsätt", the rebuild and "Spela", says nothing.
  ASSERT_TRUE(playthrough->RunUntil(app::MenuMoment::ResultShown, 300));
  Result<app::RoundResult> second = playthrough->PlayRound(2, 120);
  ASSERT_TRUE(second) << second.error();
  ASSERT_EQ(hintsWhileWaiting.size(), 2u);
  EXPECT_EQ(hintsWhileWaiting[1], "");
}

TEST_F(FirstRoundsTest, APlayerWhoHasRisenAndBoostedBeforeSeesNoHint) {
  GameSession& session = GameSession::Instance();
  session.SetHintRiseDone(true);
  session.SetHintBoostDone(true);
  ASSERT_TRUE(playthrough->RunUntil(app::MenuMoment::RoundStarted, 120));
  EXPECT_EQ(hintsWhileWaiting, std::vector<std::string>{""});
  EXPECT_EQ(hintPanelShown, std::vector<bool>{false});
  const UIHud* hud = UIHud::Find();
  ASSERT_NE(hud, nullptr);
  for (int i = 0; i < 30; ++i) {
    playthrough->Frame();
    EXPECT_FALSE(hud->Hint->activeInHierarchy()) << "frame " << i;
  }
}

TEST_F(FirstRoundsTest, PassingTheRecordSaysSoOnTheHudAndOnTheResult) {
  GameSession& session = GameSession::Instance();
  session.SetHighscore(20);
  ASSERT_TRUE(playthrough->RunUntil(app::MenuMoment::RoundStarted, 120));
  UIHud* hud = UIHud::Find();
  ASSERT_NE(hud, nullptr);
  // Frame by frame: not said before 20 m, said once the flame is past them.
  std::optional<float> saidAt;
  for (int i = 0; i < 60 * 60 && !saidAt; ++i) {
    playthrough->Frame();
    const Level* level = Level::Instance.Get();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(session.state(), GameState::Playing) << "the round ended before 20 m";
    if (hud->IsSayingNewRecord()) saidAt = level->DistanceTraveled;
    EXPECT_EQ(hud->Matchboxes->text, std::to_string(level->PickupCount()));
  }
  ASSERT_TRUE(saidAt) << "no new record was said";
  EXPECT_GT(*saidAt, 20);
  EXPECT_LT(*saidAt, 21);

  ASSERT_TRUE(playthrough->RunUntil(app::MenuMoment::ResultShown, 300));
  const std::optional<app::RoundResult>& round = playthrough->round();
  ASSERT_TRUE(round);
  ASSERT_GT(round->distance, 20);
  const UIResult* screen = UIResult::Find();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->NewRecord->activeInHierarchy());
  EXPECT_EQ(screen->Matchboxes->text, MatchboxLine(round->pickups));
}

}  // namespace
}  // namespace ember
