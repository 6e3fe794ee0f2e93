// `ember sim` reports what the result screen would show for each round: the same lines, drawn
// from the same price table, and a beaten record stored as the screen stores it.
#include <gtest/gtest.h>

#include <memory>

#include "app/bots.h"
#include "app/fresh_game.h"
#include "app/round_runner.h"
#include "app/start_scene.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/format/string_format.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"
#include "screens/destruction_cost.h"

namespace ember {
namespace {

class RoundTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartFromAFreshGame();
    Random::InitState(11);
  }
  void TearDown() override {
    GameSession::Instance().SetState(GameState::Uninitialized);
    PlayerPrefs::DeleteAll();
    Sounds::Clear();
    Debug::SetEchoToStderr(true);
  }

  Engine engine;
};

TEST_F(RoundTexts, ARoundEndsWithTheResultScreensLines) {
  std::unique_ptr<app::Bot> bot = app::MakeBot("steady", 11);
  app::RoundRunner runner(engine, *bot, 11);
  ASSERT_TRUE(runner.LoadScene(app::kGameScene));
  app::RoundResult round = runner.PlayRound(1, 300);
  ASSERT_NE(round.outcome, "timeout");
  ASSERT_TRUE(round.texts);
  const ResultTexts& texts = *round.texts;
  EXPECT_EQ(texts.title, round.outcome == "finished" ? "Resultat" : "Game Over");
  EXPECT_EQ(texts.distance, Format("{0:0} meter", round.distance));
  // The first round beats the empty record, and the record is stored.
  EXPECT_EQ(texts.record, Format("Rekord: {0:0} meter", round.distance));
  EXPECT_FLOAT_EQ(GameSession::Instance().GetHighscore(), round.distance);
  ASSERT_GT(round.fires, 0);
  EXPECT_EQ(texts.cost,
            DestructionCost::CostLine(DestructionCost::Cost(static_cast<float>(round.fires))));
  ASSERT_NE(texts.unit, nullptr) << "the result screen's price table was not found";
  ASSERT_TRUE(texts.item);
  EXPECT_EQ(texts.item->rfind("Vilket motsvarar ca ", 0), 0u) << *texts.item;
}

}  // namespace
}  // namespace ember
