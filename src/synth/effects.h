#pragma once
// One-shot effects and the looping beds (fire, ambience).
#include "synth/dsp.h"

namespace synth {

Samples Boost();
Samples BoostReady();
Samples Click();
Samples GameOver();
Samples RepairDone();
Samples NewRecord();
Samples CatchFire(int variant);         // 1 … 4
Samples CollideSpark(int variant);      // 1 … 4
Samples GasTubeExplosion(int variant);  // 1 … 3

Samples BurnBackground();  // loop: a distant roar of a building on fire
Samples Burning();         // loop: close, crackling fire
Samples AmbienceNight();   // loop: wind and crickets outside the school
Samples AmbienceSchool();  // loop: the empty school at night, ventilation and a clock

}  // namespace synth
