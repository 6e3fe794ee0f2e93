#pragma once
// Plays through the menu scene headless on the simulated clock, as a player would: waits for
// the intro to give way to the main menu, presses its Play button ("Spela") with the pointer,
// skips the intro cutscene with a tap of Space, waits for the game scene the menu loads on top
// of itself, lets a bot play the round (through a RoundRunner) and waits for the result screen.
// Round after round it goes on the same way: "Fortsätt" on the result screen, the burnt school
// rebuilt (its cutscene skipped with a tap), "Spela" again, which restarts the round in place.
// Every press goes through the input dispatcher (the EventSystem) at the control's place on
// the screen, never to the control itself. Each step ends at a named moment, so that
// `ember screenshot --at` can take its picture there.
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

namespace ember {
class GameObject;
}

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
  // Game time each stretch between two rounds may take (from the result screen to the next
  // round's start, or from a round's end to its result screen settled) before it is given up.
  static constexpr double kBetweenRoundsSeconds = 60;

  // `engine` must run on the simulated clock. `bot` plays the rounds; without one only the
  // main menu can be reached.
  MenuPlaythrough(Engine& engine, Bot* bot, std::uint32_t seed);
  ~MenuPlaythrough();
  MenuPlaythrough(const MenuPlaythrough&) = delete;
  MenuPlaythrough& operator=(const MenuPlaythrough&) = delete;

  // Loads the menu scene as `ember play` opens it.
  Result<void> LoadMenu();
  // Runs frames until `moment` of the first round has come (at once if it already has). Fails,
  // saying what did not come, when `maxSeconds` of game time pass first or the menu cannot go
  // on.
  Result<void> RunUntil(MenuMoment moment, double maxSeconds);
  // Plays round `number` from wherever the round before left the screens (the first: from the
  // menu's start) until its result screen has settled. A round that has not ended after
  // `maxSeconds` of its own game time comes back as a "timeout"; no screen leads out of it, so
  // nobody presses any more, as a player who gives up, and the next round begins once the fire
  // wall has ended it. Fails, saying what did not come, when the menu cannot go on.
  Result<RoundResult> PlayRound(int number, double maxSeconds);
  // One frame more, as the player goes on: the bot keeps playing a round that runs; in the
  // menu and on the result screen nobody presses anything.
  void Frame();

  // The round the bot played last, once it has ended.
  const std::optional<RoundResult>& round() const { return round_; }
  // Game time run so far, in the menu and in the rounds.
  double gameSecondsSimulated() const;

 private:
  bool MainMenuShown() const;
  bool SchoolRebuilt() const;
  bool ResultShown() const;
  bool RoundRunning() const;
  // Runs Frame until `done`, failing with `what` and the time limit at `until` (game time).
  Result<void> WaitFor(bool (MenuPlaythrough::*done)() const, double until, const char* what);
  std::string WithinLimit() const;  // " within 600 s of game time"
  // From the result screen or the menu's start to round `number` prepared, with the bot at its
  // keys: "Fortsätt", the rebuild, "Spela", and the first time the game scene loaded.
  Result<void> EnterRound(int number, double until);
  Result<void> LeaveResult(double until);
  Result<void> RebuildSchool(double until);
  // From "Spela" pressed the first time through the cutscene to the loaded game scene, with the
  // runner on it.
  Result<void> LoadGame(double until);
  // Lets the bot play the round to its end; a failure when `until` (game time) comes first.
  Result<void> PlayToEnd(double maxSeconds, double until);
  // One frame of the bot's round; at the round's end (or after `maxSeconds` of it) its result.
  void BotFrame(double maxSeconds);
  // A press of the pointer at the middle of `control` and its release a frame later, as a
  // player presses it; `what` names it in a failure.
  Result<void> Click(const GameObject* control, const std::string& what);
  void MenuFrame();

  Engine& engine_;
  Bot* bot_;
  std::uint32_t seed_;
  ScriptedInput menuInput_;  // the pointer and keys in the menu; the runner holds the round's
  std::unique_ptr<RoundRunner> runner_;
  bool botPlays_ = false;  // from a round's start to its end
  std::optional<RoundResult> round_;
  double limitSeconds_ = 0;  // of the present wait
  double menuSeconds_ = 0;   // game time of the frames run in the menu
};

}  // namespace ember::app
