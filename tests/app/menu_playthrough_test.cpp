// Playing through the menu the way `ember screenshot --at` and `ember sim --screens` do: the main
// menu, the Play button, the intro cutscene skipped with a tap, the game scene the menu loads, a
// bot's round and the result screen that shows that round; then "Fortsätt", the rebuild and
// Play again, round after round.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bots.h"
#include "app/fresh_game.h"
#include "app/menu_playthrough.h"
#include "app/round_runner.h"
#include "core/sounds.h"
#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/controls/button.h"
#include "platform/controls/event_system.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/format/string_format.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/text.h"
#include "screens/animation_trigger_listener.h"
#include "screens/menus.h"
#include "screens/result_texts.h"
#include "screens/ui_result.h"
#include "ui/view.h"
#include "ui/view_group.h"

namespace ember {
namespace {

using app::MenuMoment;
using app::MenuPlaythrough;

class MenuPlaythroughTest : public ::testing::Test {
 protected:
  void SetUp() override { test::StartFromAFreshGame(); }
  void TearDown() override {
    Close();
    PlayerPrefs::DeleteAll();
    Sounds::Clear();
    Debug::SetEchoToStderr(true);
  }

  // The session's state is left while the engine, whose scheduler it uses, is still there.
  void Close() {
    playthrough.reset();
    if (engine) GameSession::Instance().SetState(GameState::Uninitialized);
    engine.reset();
  }
  // A new engine with the menu loaded, and `botName` (empty: nobody) to play the round.
  void Start(const std::string& botName) {
    Close();
    Sounds::Clear();
    PlayerPrefs::DeleteAll();
    engine.emplace();
    Random::InitState(3);
    bot = botName.empty() ? nullptr : app::MakeBot(botName, 3);
    playthrough = std::make_unique<MenuPlaythrough>(*engine, bot.get(), 3);
    ASSERT_TRUE(playthrough->LoadMenu());
  }

  static View* ViewNamed(const char* name) {
    return Menus::Instance->viewGroup->GetViewByName(name);
  }
  // The names of the menu's screens shown now.
  static std::vector<std::string> ShownViews() {
    std::vector<std::string> shown;
    for (const Ref<View>& view : Menus::Instance->viewGroup->views)
      if (view && view->gameObject()->activeInHierarchy())
        shown.push_back(view->gameObject()->name);
    return shown;
  }

  std::optional<Engine> engine;
  std::unique_ptr<app::Bot> bot;
  std::unique_ptr<MenuPlaythrough> playthrough;
};

TEST_F(MenuPlaythroughTest, EndsOnTheResultScreenOfTheRoundTheBotPlayed) {
  Start("drop");
  // The cutscene is skipped, not sat through.
  std::vector<std::string> cutsceneEnds;
  AnimationTriggerListener* cutscene = ViewNamed("CutsceneIntro")
                                           ->gameObject()
                                           ->GetComponentInChildren<AnimationTriggerListener>(true);
  ASSERT_NE(cutscene, nullptr);
  Subscription ended = cutscene->OnTrigger.Subscribe(
      [&](const std::string& value) { cutsceneEnds.push_back(value); });

  Result<void> came = playthrough->RunUntil(MenuMoment::ResultShown, 120);
  ASSERT_TRUE(came) << came.error();
  // The moment is the screen settled: the HUD has finished leaving.
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Result"});
  EXPECT_EQ(cutsceneEnds, std::vector<std::string>{AnimationTriggerListener::kSkipValue});
  ASSERT_TRUE(playthrough->round());
  const app::RoundResult& round = *playthrough->round();
  EXPECT_EQ(round.outcome, "caught");  // the drop bot sinks into the fire
  ASSERT_TRUE(Level::Instance);
  EXPECT_FLOAT_EQ(round.distance, Level::Instance->DistanceTraveled);

  // A while later the picture is still the result screen, alone, showing that round.
  for (int i = 0; i < 90; ++i) playthrough->Frame();
  EXPECT_EQ(GameSession::Instance().state(), GameState::Result);
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Result"});
  UIResult* screen = UIResult::Find();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Distance->text, Format("{0:0} meter", round.distance));
  EXPECT_EQ(screen->Title->text, "Game Over");
  // A real round's cost: the fire it left burning, not the question a round without fire asks.
  ASSERT_GT(round.fires, 0);
  EXPECT_EQ(screen->Cost->text.rfind("Förstörelse: ", 0), 0u) << screen->Cost->text;
  // The round's lines are the screen's own: not drawn a second time beside it.
  ASSERT_TRUE(round.texts);
  EXPECT_EQ(round.texts->distance, screen->Distance->text);
  EXPECT_EQ(round.texts->record, screen->Highscore->text);
  EXPECT_EQ(round.texts->cost, screen->Cost->text);
  ASSERT_TRUE(round.texts->item);
  EXPECT_EQ(*round.texts->item, screen->CostItem->text);
  EXPECT_EQ(round.texts->unit, screen->Unit());
}

TEST_F(MenuPlaythroughTest, StopsAtTheMainMenuThenAtTheRoundsStart) {
  Start("steady");
  ASSERT_TRUE(playthrough->RunUntil(MenuMoment::MainMenu, 30));
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Main"});
  EXPECT_TRUE(Menus::Instance->PlayButton->activeInHierarchy());

  ASSERT_TRUE(playthrough->RunUntil(MenuMoment::RoundStarted, 60));
  EXPECT_EQ(GameSession::Instance().state(), GameState::Playing);
  ASSERT_TRUE(Level::Instance);
  // Past the moment the bot goes on flying the round.
  const float startedAt = Level::Instance->DistanceTraveled;
  for (int i = 0; i < 300; ++i) playthrough->Frame();
  EXPECT_EQ(GameSession::Instance().state(), GameState::Playing);
  EXPECT_GT(Level::Instance->DistanceTraveled, startedAt + 5);
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Hud"});
  EXPECT_FALSE(playthrough->round());
}

TEST_F(MenuPlaythroughTest, SaysWhichMomentDidNotCome) {
  struct Case {
    const char* bot;
    MenuMoment moment;
    double maxSeconds;
    const char* saying;
  };
  const Case cases[] = {
      {"steady", MenuMoment::ResultShown, 20, "the round did not end within 20 s of game time"},
      {"steady", MenuMoment::MainMenu, 0.5, "the main menu was not shown within 0.5 s"},
      {"", MenuMoment::RoundStarted, 60, "nobody plays the round"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saying);
    Start(c.bot);
    Result<void> came = playthrough->RunUntil(c.moment, c.maxSeconds);
    ASSERT_FALSE(came);
    EXPECT_NE(came.error().find(c.saying), std::string::npos) << came.error();
  }
}

// Round after round as a player goes on: "Fortsätt", the burnt school rebuilt, "Spela" again.
// Every press is the pointer released over the button, every round ends on its result screen,
// and the lines read from it are those the screen composes for the round's figures.
TEST_F(MenuPlaythroughTest, PlaysRoundAfterRoundThroughTheScreens) {
  Start("drop");
  // Each click of the menu's buttons, and whether the pointer let go over that button made it.
  std::vector<std::pair<std::string, bool>> clicks;
  std::vector<Subscription> watching;
  auto watch = [&](GameObject* object, const std::string& name) {
    ASSERT_NE(object, nullptr) << name;
    Button* button = object->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << name;
    watching.push_back(button->onClick.Subscribe([&clicks, button, name] {
      const EventSystem* events = EventSystem::current();
      const bool released = Input::GetMouseButtonUp(0) && events &&
                            events->ControlAt(Input::mousePosition()) == button;
      clicks.emplace_back(name, released);
    }));
  };
  watch(Menus::Instance->PlayButton.Get(), "Spela");
  watch(Menus::Instance->RepairButton.Get(), "rebuild");
  Transform* next = ViewNamed("Result")->transform().Find("Panel/Continue");
  watch(next ? next->gameObject() : nullptr, "Fortsätt");

  // The figures the result screen is given at the round's end.
  struct Finish {
    bool success = false;
    float fires = 0;
    float distance = 0;
  };
  std::optional<Finish> finish;
  int restarts = 0;
  ASSERT_TRUE(playthrough->RunUntil(MenuMoment::RoundStarted, 60));
  Level& level = *Level::Instance;
  Subscription finished = level.OnFinish.Subscribe([&] {
    finish =
        Finish{level.LastRoundSucceeded(), static_cast<float>(FireSystem::Instance->GetFireCount()),
               level.DistanceTraveled};
  });
  Subscription restarted = level.OnRestart.Subscribe([&] { ++restarts; });

  constexpr int kRounds = 3;
  for (int number = 1; number <= kRounds; ++number) {
    SCOPED_TRACE("round " + std::to_string(number));
    const float recordBefore = GameSession::Instance().GetHighscore();
    finish.reset();
    Result<app::RoundResult> played = playthrough->PlayRound(number, 120);
    ASSERT_TRUE(played) << played.error();
    const app::RoundResult& round = *played;
    EXPECT_EQ(round.round, number);
    EXPECT_EQ(round.outcome, "caught");
    EXPECT_EQ(GameSession::Instance().state(), GameState::Result);
    EXPECT_EQ(ShownViews(), std::vector<std::string>{"Result"});
    ASSERT_TRUE(finish);
    ASSERT_GT(finish->fires, 0);
    EXPECT_EQ(round.fires, static_cast<int>(finish->fires));
    EXPECT_FLOAT_EQ(round.distance, finish->distance);

    // Composed aside for the item the screen drew, the game's random numbers left as they were.
    UIResult* screen = UIResult::Find();
    ASSERT_NE(screen->Unit(), nullptr);
    const Random::State random = Random::state();
    const std::vector<const PriceTableItem*> drawn{screen->Unit()};
    const ResultTexts composed =
        ComposeResult(finish->success, finish->fires, finish->distance, drawn);
    Random::SetState(random);
    ASSERT_TRUE(round.texts);
    EXPECT_EQ(round.texts->title, composed.title);
    EXPECT_EQ(round.texts->distance, composed.distance);
    EXPECT_EQ(round.texts->cost, composed.cost);
    EXPECT_EQ(round.texts->item, composed.item);
    EXPECT_EQ(round.texts->unit, screen->Unit());
    // A beaten record is stored and shown; one not beaten stays.
    EXPECT_EQ(round.texts->record,
              Format("Rekord: {0:0} meter", std::max(recordBefore, finish->distance)));
  }
  // The menu's Play restarted the later rounds, the playthrough nothing.
  EXPECT_EQ(restarts, kRounds - 1);
  const std::vector<std::pair<std::string, bool>> expected{
      {"Spela", true},    {"Fortsätt", true}, {"rebuild", true}, {"Spela", true},
      {"Fortsätt", true}, {"rebuild", true},  {"Spela", true}};
  EXPECT_EQ(clicks, expected);
}

// No screen leads out of a round that has not ended: given up, it is left to the fire wall, as a
// player who stops pressing leaves it, and the next round follows its result screen.
TEST_F(MenuPlaythroughTest, ARoundGivenUpIsLeftToTheFireWall) {
  Start("steady");
  Result<app::RoundResult> first = playthrough->PlayRound(1, 5);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->outcome, "timeout");
  EXPECT_FALSE(first->texts);
  EXPECT_EQ(GameSession::Instance().state(), GameState::Playing);
  Result<app::RoundResult> second = playthrough->PlayRound(2, 300);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(second->round, 2);
  EXPECT_NE(second->outcome, "timeout");
  EXPECT_TRUE(second->texts);
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Result"});
}

}  // namespace
}  // namespace ember
