// The menu's screens reading the round: the result shown at the very moment the round ends, its
// figures, and the result hidden at the restart's second stage, by the one menu in Instance.
#include "screens/round_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/debug.h"
#include "screens/screens_fixture.h"

namespace ember::screens_test {
namespace {

using Lines = std::vector<std::string>;

// The menu stand-in with the HUD shown and a round controller 2 s into a round.
class RoundScreensTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    BuildMenu();
    group()->ShowView("Hud", false);
    level = GameObject::Create("Level")->AddComponent<Level>();
    engine.RunFor(1);  // past the first restart's second stage
    GameSession::Instance().SetState(GameState::Playing);
    level->StartRound();
    engine.RunFor(2);
  }
  bool Wanted(const char* view) const { return group()->GetViewByName(view)->wantedVisibility(); }

  Level* level = nullptr;
};

TEST_F(RoundScreensTest, TheResultIsShownAsTheRoundEndsBeforeGameOverAndOnFinish) {
  level->DistanceTraveled = 52.4f;
  bool resultWanted = false;
  bool hudWanted = true;
  Subscription finished = level->OnFinish.Subscribe([&] {
    resultWanted = Wanted("Result");
    hudWanted = Wanted("Hud");
    Debug::Log("OnFinish");
  });
  LogCapture log;
  level->Finish(true);
  EXPECT_TRUE(resultWanted);
  EXPECT_FALSE(hudWanted);
  EXPECT_EQ(log.lines(),
            (Lines{"SetResult", "Could not find sound: GameOver", "OnFinish", "Playing > Result"}));
  EXPECT_EQ(TextOf("Result", "Panel/Title"), "Resultat");
  EXPECT_EQ(TextOf("Result", "Panel/Distance"), "52 meter");
}

TEST_F(RoundScreensTest, TheRestartsSecondStageHidesTheResult) {
  level->Finish(false);
  engine.RunFor(1);
  level->Restart();
  engine.RunFor(0.4);
  EXPECT_TRUE(Wanted("Result"));
  engine.RunFor(0.2);
  EXPECT_FALSE(Wanted("Result"));
}

TEST_F(RoundScreensTest, OnlyTheMenuInInstanceShowsTheResult) {
  std::vector<GameObject*> first = roots;
  BuildMenu();  // a second menu scene: its menu is Instance now
  LogCapture log;
  level->Finish(false);
  std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "SetResult"), 1);
  EXPECT_TRUE(Wanted("Result"));
  ASSERT_FALSE(first.empty());
  EXPECT_FALSE(first.front()->transform().Find("Result")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ember::screens_test
