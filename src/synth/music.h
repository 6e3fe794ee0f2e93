#pragma once
// The two music loops: calm and a little mysterious in the menu, driving and mischievous in play.
#include "synth/dsp.h"

namespace synth {

Samples MusicMenu();
Samples MusicPlay();

}  // namespace synth
