#pragma once
// Plays through the menu scene headless on the simulated clock, as a player would: waits for
// the intro to give way to the main menu, presses its Play button ("Spela"), skips the intro
// cutscene with a tap of Space, waits for the game scene the menu loads on top of itself, lets a
// bot play the round (through a RoundRunner) and waits for the result screen. Each step ends at
// a named moment, so that `ember screenshot --at` can take its picture there.
//
// The game scene is read on a worker thread. While it is read the frames stand still (they run
// no game time), so the round is the same however long the reading takes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/bots.h"
#include "app/round_runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/result.h"
#include "platform/input/input.h"

namespace ember::app {

enum class MenuMoment {
  MainMenu,      // "menu": the main menu is shown, alone, and has stopped moving
  RoundStarted,  // "round": the bot's first press has started the round
  ResultShown,   // "result": the round has ended and the result screen has stopped moving
};

// The moment of that name ("menu", "round", "result"), or none.
std::optional<MenuMoment> MenuMomentNamed(std::string_view name);
const char* MenuMomentName(MenuMoment moment);

class MenuPlaythrough {
 public:
  static constexpr double kFrameSeconds = RoundRunner::kFrameSeconds;

  // `engine` must run on the simulated clock. `bot` plays the round; without one only the
  // main menu can be reached.
  MenuPlaythrough(Engine& engine, Bot* bot, std::uint32_t seed);
  ~MenuPlaythrough();
  MenuPlaythrough(const MenuPlaythrough&) = delete;
  MenuPlaythrough& operator=(const MenuPlaythrough&) = delete;

  // Loads the menu scene as `ember play` opens it.
  Result<void> LoadMenu();
  // Runs frames until `moment` has come (at once if it already has). Fails, saying what did not
  // come, when `maxSeconds` of game time pass first or the menu cannot go on.
  Result<void> RunUntil(MenuMoment moment, double maxSeconds);
  // One frame more, as the player goes on: the bot keeps playing a round that runs; in the
  // menu and on the result screen nobody presses anything.
  void Frame();

  // The round the bot played, once it has ended.
  const std::optional<RoundResult>& round() const { return round_; }

 private:
  bool MainMenuShown() const;
  bool ResultShown() const;
  bool RoundRunning() const;
  // Runs Frame until `done`, failing with `what` and the time limit at `until` (game time).
  Result<void> WaitFor(bool (MenuPlaythrough::*done)() const, double until, const char* what);
  std::string WithinLimit() const;  // " within 600 s of game time"
  // From the main menu through the cutscene to the loaded game scene, with the runner on it.
  Result<void> EnterGame(double until);
  void MenuFrame();

  Engine& engine_;
  Bot* bot_;
  std::uint32_t seed_;
  ScriptedInput menuInput_;  // the keys pressed in the menu, before the runner takes over
  std::unique_ptr<RoundRunner> runner_;
  std::optional<RoundResult> round_;
  double limitSeconds_ = 0;  // of the present RunUntil
};

}  // namespace ember::app
