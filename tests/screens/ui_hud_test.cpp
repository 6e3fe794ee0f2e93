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
#include "platform/controls/canvas_group.h"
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

TEST_F(HudTest, TheHintShowsForTheInputLastUsedUntilRisenAndBoosted) {
  UIHud& h = *hud();
  GameSession& session = GameSession::Instance();
  GameObject* panel = h.Hint.Get();
  ASSERT_TRUE(panel && h.HintText && h.HintFinger && h.HintTwoFingers && h.HintSpace &&
              h.HintSpaceAndArrow);
  EXPECT_FALSE(panel->activeSelf());  // nothing before a round
  auto picture = [&] {
    std::string shown;
    for (auto [name, object] : {std::pair{"finger", h.HintFinger.Get()},
                                {"two fingers", h.HintTwoFingers.Get()},
                                {"space", h.HintSpace.Get()},
                                {"space and arrow", h.HintSpaceAndArrow.Get()}})
      if (object->activeSelf()) shown += (shown.empty() ? "" : ", ") + std::string(name);
    return shown;
  };

  session.SetState(GameState::WaitingToPlay);
  h.OnRoundWaiting();
  engine.RunFrames(1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(h.HintText->text, "Håll mellanslag eller musknappen för att stiga");
  EXPECT_EQ(picture(), "space");
  // A finger on the screen: the touch words, kept after the finger lifts.
  input.SetTouchCount(1);
  input.SetMouseButton0(true);
  engine.RunFrames(1);
  input.ReleaseAll();
  engine.RunFrames(1);
  EXPECT_EQ(h.HintText->text, "Håll fingret på skärmen för att stiga – släpp för att sjunka");
  EXPECT_EQ(picture(), "finger");
  EXPECT_FALSE(session.GetHintRiseDone());

  // The first press starts play and rises: the rise part leaves at once and is stored.
  session.SetState(GameState::Playing);
  input.SetTouchCount(1);
  input.SetMouseButton0(true);
  engine.RunFrames(1);
  session.SampleInput();  // as the flame does each physics step
  engine.RunFrames(1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(session.GetHintRiseDone());

  // The boost is ready: its part shows until a boost has started.
  h.BoostReadinessForHint(true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(h.HintText->text, "Två fingrar");
  EXPECT_EQ(picture(), "two fingers");
  input.ReleaseAll();
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  EXPECT_EQ(h.HintText->text, "Mellanslag + →");
  EXPECT_EQ(picture(), "space and arrow");
  h.BoostReadinessForHint(false);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(session.GetHintBoostDone());

  // The next round shows nothing.
  session.SetState(GameState::WaitingToPlay);
  h.OnRoundWaiting();
  engine.RunFrames(1);
  session.SetState(GameState::Playing);
  h.BoostReadinessForHint(true);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(h.ShownHint(), "");
}

TEST_F(HudTest, TheHintLeavesWhenTheRoundEndsAndComesBackWithTheNext) {
  UIHud& h = *hud();
  GameSession& session = GameSession::Instance();
  session.SetHintRiseDone(true);  // stored by an earlier run: only the boost is left to learn
  session.SetState(GameState::WaitingToPlay);
  h.OnRoundWaiting();
  engine.RunFrames(1);
  EXPECT_EQ(h.ShownHint(), "");
  session.SetState(GameState::Playing);
  h.BoostReadinessForHint(true);
  EXPECT_EQ(h.ShownHint(), "Mellanslag + →");
  session.SetState(GameState::Result);
  engine.RunFrames(1);
  EXPECT_FALSE(h.Hint->activeSelf());
  // The next round offers the boost again once it is ready in play, not while waiting.
  session.SetState(GameState::WaitingToPlay);
  h.OnRoundWaiting();
  h.BoostReadinessForHint(true);
  engine.RunFrames(1);
  EXPECT_EQ(h.ShownHint(), "");
  session.SetState(GameState::Playing);
  h.BoostReadinessForHint(true);
  EXPECT_EQ(h.ShownHint(), "Mellanslag + →");
}

TEST_F(HudTest, PassingTheRecordSaysSoOnceARoundWithASound) {
  UIHud& h = *hud();
  GameSession& session = GameSession::Instance();
  Transition& words = *h.NewRecordTransition;
  auto alpha = [&] {
    const CanvasGroup* group = words.gameObject()->GetComponent<CanvasGroup>();
    return group ? group->alpha : 1;
  };
  EXPECT_FLOAT_EQ(alpha(), 0);  // hidden at creation
  struct Case {
    float record;
    std::vector<float> distances;
    int plays;  // of "NewRecord"
  } cases[] = {
      {120, {50, 119.9f, 120}, 0},   // reaching the record is not passing it
      {120, {100, 120.5f, 130}, 1},  // once a round
      {0, {10, 500}, 0},             // no record yet: nothing to pass
  };
  for (const Case& c : cases) {
    session.SetHighscore(c.record);
    session.SetState(GameState::WaitingToPlay);
    h.OnRoundWaiting();
    session.SetState(GameState::Playing);
    LogCapture log;
    for (float d : c.distances) h.SetDistance(d);
    EXPECT_EQ(Plays(log, "NewRecord"), c.plays) << c.record;
    EXPECT_EQ(h.IsSayingNewRecord(), c.plays > 0) << c.record;
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(alpha(), c.plays > 0 ? 1 : 0) << c.record;
    // It goes after a moment, on real time.
    engine.RunFor(2.2);
    EXPECT_FALSE(h.IsSayingNewRecord());
    EXPECT_FLOAT_EQ(alpha(), 0) << c.record;
  }
}

TEST_F(HudTest, TheMatchboxesCountUpAndStartAgainWithARound) {
  UIHud& h = *hud();
  ASSERT_TRUE(h.Matchboxes);
  h.SetMatchboxes(3);
  EXPECT_EQ(h.Matchboxes->text, "3");
  GameSession::Instance().SetState(GameState::WaitingToPlay);
  h.OnRoundWaiting();
  EXPECT_EQ(h.Matchboxes->text, "0");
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
