#pragma once
// The flame's voice: a small, cheeky formant voice for laughs and hit yelps.
#include "synth/dsp.h"

namespace synth {

Samples Laugh(int variant);  // 1 … 6
Samples Hit(int variant);    // 1 … 9

}  // namespace synth
