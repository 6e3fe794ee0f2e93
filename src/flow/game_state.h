#pragma once
// The states of the game. The numbers matter: the fire wall runs only while the state lies in
// the range Playing to ResultBurning inclusive.
#include <cstdint>
#include <string_view>

#include "platform/objects/fields.h"

namespace ember {

enum class GameState : std::int32_t {
  Uninitialized = 0,  // before anything has set a state
  MainMenu = 1,
  WaitingToPlay = 2,  // a round is prepared; the flame waits for the first press
  CutsceneIntro = 3,
  Cutscene = 4,  // the rebuild cutscene
  Playing = 5,
  Result = 6,  // the round has ended; the fire burns on
  // Declared but never entered: the burning after a result is Result plus the delayed fire stop.
  ResultBurning = 7,
};

}  // namespace ember

EMBER_ENUM_NAMES(ember::GameState, "Uninitialized", "MainMenu", "WaitingToPlay", "CutsceneIntro",
                 "Cutscene", "Playing", "Result", "ResultBurning");

namespace ember {

// The state's name as written in the log ("WaitingToPlay"); "Unknown" for a number out of range.
inline std::string_view GameStateName(GameState state) {
  int i = static_cast<int>(state);
  if (i < 0 || i >= EnumNames<GameState>::kCount) return "Unknown";
  return EnumNames<GameState>::kNames[i];
}

}  // namespace ember
