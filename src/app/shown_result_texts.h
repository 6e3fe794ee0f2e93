#pragma once
// The lines the menu's result screen (the view "Result") shows, read from its text controls as a
// player reads them, not composed beside it.
#include <optional>

#include "screens/result_texts.h"

namespace ember::app {

// None without a menu that has a result screen. The comparison line is none while it is empty;
// after a round without fire it still shows the line of the round before, as the screen keeps
// it.
std::optional<ResultTexts> ShownResultTexts();

}  // namespace ember::app
