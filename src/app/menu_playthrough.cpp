#include "app/menu_playthrough.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/game_sounds.h"
#include "app/start_scene.h"
#include "flow/game_session.h"
#include "platform/format/string_format.h"
#include "platform/objects/game_object.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "screens/menus.h"
#include "ui/transition.h"
#include "ui/view.h"
#include "ui/view_group.h"

namespace ember::app {
namespace {

// Reading the game scene's file takes well under a second; a worker that never ends is a fault.
constexpr auto kMaxReadingTime = std::chrono::seconds(60);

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

bool MenuPlaythrough::MainMenuShown() const {
  return GameSession::Instance().state() == GameState::MainMenu && ShownAlone("Main");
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
  if (Result<void> entered = EnterGame(until); !entered) return entered;
  if (moment == MenuMoment::RoundStarted) {
    if (round_) return Failure{"the round has already ended"};
    return WaitFor(&MenuPlaythrough::RoundRunning, until, "the round did not start");
  }
  if (!round_) {
    round_ = runner_->PlayRound(1, std::max(0.0, until - Time::timeAsDouble()));
    if (round_->outcome == "timeout") return Failure{"the round did not end" + WithinLimit()};
    // The round is over: from now on nobody presses anything.
    runner_->SetFrameFunction([](Engine& engine, ScriptedInput& input) {
      input.ReleaseAll();
      engine.RunFrames(1, kFrameSeconds);
    });
  }
  return WaitFor(&MenuPlaythrough::ResultShown, until, "the result screen was not shown");
}

Result<void> MenuPlaythrough::EnterGame(double until) {
  if (runner_) return {};
  if (Result<void> shown =
          WaitFor(&MenuPlaythrough::MainMenuShown, until, "the main menu was not shown");
      !shown)
    return shown;
  Menus& menus = *Menus::Instance;
  GameObject* play = menus.PlayButton.Get();
  Button* button = play && play->activeInHierarchy() ? play->GetComponent<Button>() : nullptr;
  if (!button) return Failure{"the main menu shows no Play button"};
  button->Press();

  // The cutscene, skipped; then the menu loads the game scene behind its loading screen.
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

void MenuPlaythrough::Frame() {
  if (runner_)
    runner_->Frame();
  else
    MenuFrame();
}

void MenuPlaythrough::MenuFrame() {
  // The intro cutscene is skipped as a player skips it: a tap of Space. A tap while a screen is
  // still moving is not heard, so the taps go on until the loading begins.
  const Menus* menus = Menus::Instance.Get();
  const bool inCutscene =
      GameSession::Instance().state() == GameState::CutsceneIntro && menus && !menus->isLoading();
  const bool held = menuInput_.state().keys.test(static_cast<std::size_t>(KeyCode::Space));
  menuInput_.SetKey(KeyCode::Space, inCutscene && !held);
  if (ReadingScene(engine_)) {
    // No game time passes while the worker reads; the frame only looks whether it is done.
    engine_.RunFrames(1, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return;
  }
  engine_.RunFrames(1, kFrameSeconds);
}

}  // namespace ember::app
