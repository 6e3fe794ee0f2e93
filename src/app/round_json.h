#pragma once
// A round's result as one JSON object: the line `ember sim --json` prints and a recording
// keeps to compare its replay with.
#include <string>

#include "app/round_runner.h"

namespace ember::app {

std::string RoundJsonLine(const RoundResult& result);

}  // namespace ember::app
