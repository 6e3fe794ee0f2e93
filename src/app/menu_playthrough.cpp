#include "app/menu_playthrough.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "app/game_sounds.h"
#include "app/start_scene.h"
#include "flow/game_session.h"
#include "platform/controls/button.h"
#include "platform/controls/event_system.h"
#include "platform/controls/ui_layout.h"
#include "platform/format/string_format.h"
#include "platform/objects/game_object.h"
#include "platform/render/screen.h"
#include "platform/render/text.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"
#include "screens/menus.h"
#include "ui/transition.h"
#include "ui/view.h"
#include "ui/view_group.h"

namespace ember::app {
namespace {

// Reading the game scene's file takes well under a second; a worker that never ends is a fault.
constexpr auto kMaxReadingTime = std::chrono::seconds(60);
// The result screen's way back to the main menu.
constexpr const char* kContinueLabel = "Fortsätt";
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct MomentName {
  MenuMoment moment;
  const char* name;
};
constexpr MomentName kMomentNames[] = {{MenuMoment::MainMenu, "menu"},
                                       {MenuMoment::RoundStarted, "round"},
                                       {MenuMoment::ResultShown, "result"}};

// The named view is the only one of the menu's screens shown, and nothing on any of them is
// still moving: what a player sees once a screen has settled.
bool ShownAlone(std::string_view name) {
  Menus* menus = Menus::Instance.Get();
  if (!menus || !menus->viewGroup) return false;
  bool found = false;
  for (const Ref<View>& view : menus->viewGroup->views) {
    if (!view) continue;
    const bool active = view->gameObject()->activeInHierarchy();
    if (view->gameObject()->name != name) {
      if (active) return false;
      continue;
    }
    if (!active || !view->wantedVisibility()) return false;
    for (const Transition* t : view->gameObject()->GetComponentsInChildren<Transition>())
      if (t->enabled() && t->isLerping()) return false;
    found = true;
  }
  return found;
}

// The button on the view whose label reads `label`, as a player finds it; null without one.
const GameObject* ButtonLabelled(const View* view, std::string_view label) {
  if (!view) return nullptr;
  for (const Button* button : view->gameObject()->GetComponentsInChildren<Button>(true))
    for (const Text* text : button->gameObject()->GetComponentsInChildren<Text>(true))
      if (text->text == label) return button->gameObject();
  return nullptr;
}

// The menu has asked for the game scene and its file is still being read.
bool ReadingScene(const Engine& engine) {
  const SceneLoadSystem* loads = engine.GetSystem<SceneLoadSystem>();
  return loads && loads->pendingCount() > 0;
}

}  // namespace

std::optional<MenuMoment> MenuMomentNamed(std::string_view name) {
  for (const MomentName& entry : kMomentNames)
    if (name == entry.name) return entry.moment;
  return std::nullopt;
}

const char* MenuMomentName(MenuMoment moment) {
  for (const MomentName& entry : kMomentNames)
    if (moment == entry.moment) return entry.name;
  return "?";
}

MenuPlaythrough::MenuPlaythrough(Engine& engine, Bot* bot, std::uint32_t seed)
    : engine_(engine), bot_(bot), seed_(seed) {
  engine_.SetInputSource(&menuInput_);
}

MenuPlaythrough::~MenuPlaythrough() {
  runner_.reset();
  engine_.SetInputSource(nullptr);
}

Result<void> MenuPlaythrough::LoadMenu() {
  if (LoadGameScene(kStartScene) == kNoScene)
    return Failure{std::string("cannot load the scene \"") + kStartScene + "\""};
  if (!Menus::Instance || !Menus::Instance->viewGroup)
    return Failure{std::string("the scene \"") + kStartScene + "\" has no menu with screens"};
  return {};
}

double MenuPlaythrough::gameSecondsSimulated() const {
  return menuSeconds_ + (runner_ ? runner_->gameSecondsSimulated() : 0);
}

bool MenuPlaythrough::MainMenuShown() const {
  return GameSession::Instance().state() == GameState::MainMenu && ShownAlone("Main");
}

bool MenuPlaythrough::SchoolRebuilt() const {
  return MainMenuShown() && !Menus::Instance->IsSchoolBurnt;
}

bool MenuPlaythrough::ResultShown() const {
  return round_ && GameSession::Instance().state() == GameState::Result && ShownAlone("Result");
}

bool MenuPlaythrough::RoundRunning() const {
  return GameSession::Instance().state() == GameState::Playing;
}

std::string MenuPlaythrough::WithinLimit() const {
  return " within " + Format("{0:0.##}", limitSeconds_) + " s of game time";
}

Result<void> MenuPlaythrough::WaitFor(bool (MenuPlaythrough::*done)() const, double until,
                                      const char* what) {
  while (!(this->*done)()) {
    if (Time::timeAsDouble() >= until) return Failure{std::string(what) + WithinLimit()};
    Frame();
  }
  return {};
}

Result<void> MenuPlaythrough::RunUntil(MenuMoment moment, double maxSeconds) {
  const double until = Time::timeAsDouble() + maxSeconds;
  limitSeconds_ = maxSeconds;
  if (moment == MenuMoment::MainMenu) {
    if (runner_) return Failure{"the main menu has been left for the round"};
    return WaitFor(&MenuPlaythrough::MainMenuShown, until, "the main menu was not shown");
  }
  if (!bot_) return Failure{"nobody plays the round (no bot)"};
  if (!runner_)
    if (Result<void> entered = EnterRound(1, until); !entered) return entered;
  if (moment == MenuMoment::RoundStarted) {
    if (round_) return Failure{"the round has already ended"};
    return WaitFor(&MenuPlaythrough::RoundRunning, until, "the round did not start");
  }
  if (Result<void> played = PlayToEnd(kNoLimit, until); !played) return played;
  return WaitFor(&MenuPlaythrough::ResultShown, until, "the result screen was not shown");
}

Result<RoundResult> MenuPlaythrough::PlayRound(int number, double maxSeconds) {
  if (!bot_) return Failure{"nobody plays the round (no bot)"};
  limitSeconds_ = kBetweenRoundsSeconds;
  if (!botPlays_)
    if (Result<void> entered = EnterRound(number, Time::timeAsDouble() + kBetweenRoundsSeconds);
        !entered)
      return Failure{entered.error()};
  if (Result<void> played = PlayToEnd(maxSeconds, kNoLimit); !played)
    return Failure{played.error()};
  if (round_->outcome == "timeout") return *round_;
  limitSeconds_ = kBetweenRoundsSeconds;
  if (Result<void> shown =
          WaitFor(&MenuPlaythrough::ResultShown, Time::timeAsDouble() + kBetweenRoundsSeconds,
                  "the result screen was not shown");
      !shown)
    return Failure{shown.error()};
  return *round_;
}

Result<void> MenuPlaythrough::EnterRound(int number, double until) {
  if (round_)
    if (Result<void> left = LeaveResult(until); !left) return left;
  if (Result<void> shown =
          WaitFor(&MenuPlaythrough::MainMenuShown, until, "the main menu was not shown");
      !shown)
    return shown;
  Menus& menus = *Menus::Instance;
  // After a round the school stands burnt, and the main menu offers its rebuild instead of Play.
  if (menus.IsSchoolBurnt)
    if (Result<void> rebuilt = RebuildSchool(until); !rebuilt) return rebuilt;
  if (Result<void> pressed = Click(menus.PlayButton.Get(), "the main menu's Play button"); !pressed)
    return pressed;
  if (!runner_) {
    if (Result<void> loaded = LoadGame(until); !loaded) return loaded;
  } else if (GameSession::Instance().state() != GameState::WaitingToPlay) {
    // The game scene is loaded: Play restarts its round at once.
    return Failure{"the main menu's Play button did not restart the round"};
  }
  runner_->BeginPreparedRound(number);
  botPlays_ = true;
  return {};
}

Result<void> MenuPlaythrough::LeaveResult(double until) {
  if (Result<void> shown =
          WaitFor(&MenuPlaythrough::ResultShown, until, "the result screen was not shown");
      !shown)
    return shown;
  const GameObject* next =
      ButtonLabelled(Menus::Instance->viewGroup->GetViewByName("Result"), kContinueLabel);
  return Click(next, std::string("the result screen's \"") + kContinueLabel + "\" button");
}

Result<void> MenuPlaythrough::RebuildSchool(double until) {
  if (Result<void> pressed =
          Click(Menus::Instance->RepairButton.Get(), "the main menu's rebuild button");
      !pressed)
    return pressed;
  // The rebuild cutscene is skipped (MenuFrame taps), and the main menu comes back.
  return WaitFor(&MenuPlaythrough::SchoolRebuilt, until, "the school was not rebuilt");
}

Result<void> MenuPlaythrough::LoadGame(double until) {
  // The cutscene, skipped; then the menu loads the game scene behind its loading screen.
  const Menus& menus = *Menus::Instance;
  bool loadBegun = false;
  std::optional<std::chrono::steady_clock::time_point> readingSince;
  while (!loadBegun || menus.isLoading()) {
    loadBegun = loadBegun || menus.isLoading();
    if (Time::timeAsDouble() >= until)
      return Failure{"the game scene was not loaded" + WithinLimit()};
    if (ReadingScene(engine_)) {
      const auto now = std::chrono::steady_clock::now();
      if (!readingSince) readingSince = now;
      if (now - *readingSince > kMaxReadingTime)
        return Failure{std::string("reading the scene \"") + Menus::kGameScene +
                       "\" took longer than a minute"};
    }
    MenuFrame();
  }
  if (SceneManager::GetSceneByName(Menus::kGameScene) == kNoScene)
    return Failure{std::string("the menu could not load the scene \"") + Menus::kGameScene + "\""};
  runner_ = std::make_unique<RoundRunner>(engine_, *bot_, seed_);
  if (Result<void> attached = runner_->Attach(); !attached)
    return Failure{std::string("the scene \"") + Menus::kGameScene + "\" " + attached.error()};
  return {};
}

Result<void> MenuPlaythrough::PlayToEnd(double maxSeconds, double until) {
  while (botPlays_) {
    if (Time::timeAsDouble() >= until) return Failure{"the round did not end" + WithinLimit()};
    BotFrame(maxSeconds);
  }
  return {};
}

void MenuPlaythrough::BotFrame(double maxSeconds) {
  if (runner_->StepRound(maxSeconds)) return;
  // The round is over (or given up): from now on nobody presses anything.
  round_ = runner_->EndRound();
  botPlays_ = false;
}

Result<void> MenuPlaythrough::Click(const GameObject* control, const std::string& what) {
  const Selectable* target =
      control && control->activeInHierarchy() ? control->GetComponent<Selectable>() : nullptr;
  if (!target) return Failure{what + " is not shown"};
  const EventSystem* events = EventSystem::current();
  if (!events) return Failure{"the menu has no input dispatcher (EventSystem)"};
  UiLayout layout;
  layout.Build(Screen::width(), Screen::height());
  const UiNode* node = layout.Find(control);
  if (!node) return Failure{what + " is not on the screen"};
  const Vector2 middle{node->rect.x + node->rect.width / 2, node->rect.y + node->rect.height / 2};
  if (events->ControlAt(middle) != target) return Failure{what + " lies under another control"};
  menuInput_.SetMousePosition(middle);
  menuInput_.SetMouseButton0(true);
  MenuFrame();
  // The click comes with the release, on the control the press began on.
  menuInput_.SetMouseButton0(false);
  MenuFrame();
  return {};
}

void MenuPlaythrough::Frame() {
  if (botPlays_)
    BotFrame(kNoLimit);
  else
    MenuFrame();
}

void MenuPlaythrough::MenuFrame() {
  engine_.SetInputSource(&menuInput_);
  // A cutscene is skipped as a player skips it: a tap of Space. A tap while a screen is still
  // moving is not heard, so the taps go on until the intro cutscene's loading begins, or until
  // the rebuild cutscene has given way to the main menu.
  const Menus* menus = Menus::Instance.Get();
  const GameState state = GameSession::Instance().state();
  const bool inCutscene = (state == GameState::CutsceneIntro && menus && !menus->isLoading()) ||
                          state == GameState::Cutscene;
  const bool held = menuInput_.state().keys.test(static_cast<std::size_t>(KeyCode::Space));
  menuInput_.SetKey(KeyCode::Space, inCutscene && !held);
  if (ReadingScene(engine_)) {
    // No game time passes while the worker reads; the frame only looks whether it is done.
    engine_.RunFrames(1, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return;
  }
  engine_.RunFrames(1, kFrameSeconds);
  menuSeconds_ += kFrameSeconds * Time::timeScale();
}

}  // namespace ember::app
