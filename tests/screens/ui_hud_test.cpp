// The HUD from its template: the distance in whole metres, room names with their running
// counts, the boost gauge and ready badge, the record line, and the pause button that stops game
// time until half a second of real time after the pause settings close.
#include "screens/ui_hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_session.h"
#include "platform/animation/animator.h"
#include "platform/controls/button.h"
#include "platform/engine/debug.h"
#include "platform/time/time.h"
#include "screens/pause_settings.h"
#include "screens/screens_fixture.h"
#include "ui/transition.h"

namespace ember::screens_test {
namespace {

class HudTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    BuildBare();
  }
  std::string Distance() const { return TextOf("Hud", "TopLeft/Distance"); }
  std::string Room() const { return TextOf("Hud", "RoomName"); }
  GameObject* Element(const std::string& path) const {
    return Screen("Hud")->transform().Find(path)->gameObject();
  }
};

TEST_F(HudTest, TheTemplateWiresEveryPart) {
  UIHud& h = *hud();
  ASSERT_TRUE(h.Distance && h.RoomName && h.RoomNameTransition && h.BoostTransition &&
              h.BoostAnimator && h.BoostAmountImage && h.ShowWhenBoostIsReady &&
              h.ShowWhenBoostIsNotReady && h.FPS);
  // The frame-rate text is switched off at creation; the room name waits hidden.
  EXPECT_FALSE(h.FPS->gameObject()->activeSelf());
  const PositionAndScale* hidden = h.RoomNameTransition->GetState("HideRoomName");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(PositionAndScale(h.RoomNameTransition->transform()).Position, hidden->Position);
  // Not ready until told otherwise: the gauge shows, the badge does not.
  EXPECT_TRUE(h.ShowWhenBoostIsNotReady->activeSelf());
  EXPECT_FALSE(h.ShowWhenBoostIsReady->activeSelf());
}

TEST_F(HudTest, TheDistanceIsWrittenOnlyWhenTheWholeMetresChange) {
  struct Step {
    float distance;
    const char* shown;  // what the text reads afterwards; "-" means left as it was
  } steps[] = {{3.2f, "3 m"},   {3.9f, "-"},    {4.0f, "4 m"},
               {12.9f, "12 m"}, {-0.5f, "0 m"}, {0.7f, "-"}};
  Text* text = hud()->Distance.Get();
  for (const Step& step : steps) {
    text->text = "-";
    hud()->SetDistance(step.distance);
    EXPECT_EQ(text->text, step.shown) << step.distance;
  }
}

TEST_F(HudTest, NumberedRoomsCountUpWithinARunAndStartAgainAfterIt) {
  UIHud& h = *hud();
  std::vector<std::string> shown;
  auto enter = [&](const char* name, bool numbered) {
    h.SetRoomName(name, numbered);
    shown.push_back(Room());
  };
  enter("A", true);
  enter("A", true);
  enter("Hall", false);
  enter("B", true);
  enter("A", true);
  enter("", true);  // ignored
  h.OnFinish();
  enter("A", true);
  EXPECT_EQ(shown, (std::vector<std::string>{"A 1", "A 2", "Hall", "B 1", "A 3", "A 3", "A 1"}));
}

TEST_F(HudTest, ARoomNameSlidesInAndLeavesAtTheEndOfTheRun) {
  UIHud& h = *hud();
  Transform& element = h.RoomNameTransition->transform();
  h.SetRoomName("Matsalen", false);
  engine.RunFor(0.6);
  EXPECT_EQ(PositionAndScale(element).Position,
            h.RoomNameTransition->GetState("ShowRoomName")->Position);
  h.OnFinish();
  engine.RunFor(0.6);
  EXPECT_EQ(PositionAndScale(element).Position,
            h.RoomNameTransition->GetState("HideRoomName")->Position);
}

TEST_F(HudTest, ReadinessReportedEveryStepActsOnlyOnAChange) {
  UIHud& h = *hud();
  Animator& animator = *h.BoostAnimator;
  LogCapture log;
  h.HideCanBoost();  // not showing yet: nothing happens
  EXPECT_FALSE(animator.IsTriggerSet("BoostNotReady"));

  for (int step = 0; step < 10; ++step) {
    h.ShowCanBoost();
    if (step == 0) {
      EXPECT_TRUE(animator.IsTriggerSet("BoostReady"));
      animator.Evaluate(0);  // the badge starts pulsing and takes the trigger
      EXPECT_EQ(animator.currentStateName(), "Ready");
    }
    EXPECT_FALSE(step > 0 && animator.IsTriggerSet("BoostReady")) << step;
  }
  EXPECT_EQ(Plays(log, "BoostReady"), 1);
  EXPECT_TRUE(h.IsShowingBoost());
  EXPECT_FLOAT_EQ(h.BoostAmountImage->fillAmount, 1);
  EXPECT_TRUE(h.ShowWhenBoostIsReady->activeSelf());
  EXPECT_FALSE(h.ShowWhenBoostIsNotReady->activeSelf());
  engine.RunFor(0.4);
  EXPECT_EQ(PositionAndScale(h.BoostTransition->transform()).Scale,
            h.BoostTransition->GetState("ShowBoost")->Scale);

  // The badge's animator is switched off with the badge, which takes its state back to idle;
  // a trigger fired after that would stay set.
  for (int step = 0; step < 10; ++step) {
    h.HideCanBoost();
    EXPECT_FALSE(animator.IsTriggerSet("BoostNotReady")) << step;
  }
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_FALSE(h.IsShowingBoost());
  EXPECT_FALSE(h.ShowWhenBoostIsReady->activeSelf());
  EXPECT_TRUE(h.ShowWhenBoostIsNotReady->activeSelf());
  EXPECT_EQ(Plays(log, "BoostReady"), 1);

  // An animator that keeps its state when switched off shows the "BoostNotReady" fired at the
  // change to not ready, and at no later report.
  h.ShowCanBoost();
  animator.keepStateOnDisable = true;
  for (int step = 0; step < 10; ++step) {
    h.HideCanBoost();
    EXPECT_EQ(animator.IsTriggerSet("BoostNotReady"), step == 0) << step;
    animator.ResetTrigger("BoostNotReady");
  }
}

TEST_F(HudTest, TheGaugeTakesTheCooldownAsGivenAndTheImageClampsIt) {
  struct Case {
    float percent, fill;
  } cases[] = {{0.4f, 0.4f}, {-0.0667f, 0}, {1.5f, 1}, {0, 0}};
  for (const Case& c : cases) {
    hud()->SetBoostAmountPercent(c.percent);
    EXPECT_FLOAT_EQ(hud()->BoostAmountImage->fillAmount, c.fill) << c.percent;
  }
}

TEST_F(HudTest, FinishingTakesTheBadgeAway) {
  UIHud& h = *hud();
  h.ShowCanBoost();
  h.OnFinish();
  EXPECT_FALSE(h.IsShowingBoost());
  EXPECT_EQ(h.BoostAnimator->currentStateName(), "Idle");
  EXPECT_FALSE(h.ShowWhenBoostIsReady->activeSelf());
  EXPECT_TRUE(h.ShowWhenBoostIsNotReady->activeSelf());
}

TEST_F(HudTest, TheRecordLineShowsTheStoredRecordWhenARoundWaits) {
  GameSession& session = GameSession::Instance();
  Text* record = Element("TopLeft/Record")->GetComponent<Text>();
  EXPECT_EQ(record->text, "");  // no record yet
  struct Case {
    float stored;
    const char* shown;
  } cases[] = {{152.5f, "Rekord:\n153 meter"},
               {99.4f, "Rekord:\n99 meter"},
               {0, ""},
               {1000.5f, "Rekord:\n1001 meter"}};
  for (const Case& c : cases) {
    session.SetHighscore(c.stored);
    session.SetState(GameState::Playing);  // other states leave the line alone
    EXPECT_NE(record->text, c.shown) << c.stored;
    session.SetState(GameState::WaitingToPlay);
    EXPECT_EQ(record->text, c.shown) << c.stored;
  }
  // A destroyed text is left alone by later notifications.
  DestroyImmediate(record);
  session.SetHighscore(5);
  session.SetState(GameState::Playing);
  session.SetState(GameState::WaitingToPlay);
}

// The pause button and the panel's close reach the HUD through the menu.
class HudPauseTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    BuildMenu();
    group()->ShowView("Hud", false);
    GameSession::Instance().SetState(GameState::Playing);
    Sounds::PlayGroup({"Music (1)"}, "Music", 0);
    engine.RunFrames(1);
  }
  View* panel() const { return group()->GetViewByName("PauseSettings"); }
  void Close() { panel()->gameObject()->GetComponent<PauseSettings>()->OnClickedClose(); }
  void PressPause() {
    Screen("Hud")->transform().Find("Pause")->gameObject()->GetComponent<Button>()->Press();
  }
};

TEST_F(HudPauseTest, PausingStopsGameTimeOpensTheSettingsAndFadesTheMusicOut) {
  LogCapture log;
  float gameTime = Time::time();
  PressPause();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(panel()->gameObject()->activeSelf());
  EXPECT_TRUE(Music().empty());
  engine.RunFor(2);
  EXPECT_EQ(Time::time(), gameTime);  // the game stands still while the panel is open
  EXPECT_TRUE(panel()->gameObject()->activeSelf());
  // A second press while paused only clicks.
  PressPause();
  EXPECT_EQ(Plays(log, "Click"), 2);
  EXPECT_EQ(Time::timeScale(), 0);

  // So does a press in the half second after the close, while game time still stands: the
  // panel stays closed, the music out, and play resumes on time.
  Close();
  engine.RunFor(0.1);
  PressPause();
  EXPECT_EQ(Plays(log, "Click"), 5);  // the panel's and the HUD's at the close, then the press
  EXPECT_FALSE(panel()->wantedVisibility());
  EXPECT_TRUE(hud()->IsResuming());
  EXPECT_TRUE(Music().empty());
  engine.RunFor(0.42);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(panel()->wantedVisibility());
  EXPECT_EQ(Music(), (std::vector<std::string>{"Music (1)"}));
}

TEST_F(HudPauseTest, PlayResumesHalfASecondOfRealTimeAfterTheClose) {
  PressPause();
  engine.RunFor(1);
  LogCapture log;
  Close();
  EXPECT_EQ(Plays(log, "Click"), 2);  // the panel's and the HUD's
  EXPECT_TRUE(hud()->IsResuming());
  // Within the half second: a further close is not passed on, the button only clicks.
  engine.RunFor(0.2);
  Close();
  PressPause();
  EXPECT_EQ(Plays(log, "Click"), 4);
  EXPECT_FALSE(panel()->wantedVisibility());
  EXPECT_TRUE(hud()->IsResuming());
  engine.RunFor(0.2);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Music().empty());
  engine.RunFor(0.12);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(hud()->IsResuming());
  EXPECT_EQ(Music(), (std::vector<std::string>{"Music (1)"}));
  // Only the one resume was scheduled: a pause now holds.
  PressPause();
  engine.RunFor(1);
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(HudPauseTest, EachPauseAndCloseResumesOnce) {
  for (int round = 0; round < 3; ++round) {
    PressPause();
    EXPECT_EQ(Time::timeScale(), 0) << round;
    Close();
    engine.RunFor(0.6);
    EXPECT_EQ(Time::timeScale(), 1) << round;
    EXPECT_FALSE(panel()->wantedVisibility()) << round;
  }
}

}  // namespace
}  // namespace ember::screens_test
