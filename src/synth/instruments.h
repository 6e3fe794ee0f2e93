#pragma once
// The instruments of the music: each renders one note (or drum hit) as a mono part.
#include "synth/dsp.h"

namespace synth {

Samples Bell(float hz, float seconds);                     // music-box / celesta tone
Samples Pad(float hz, float seconds, std::uint32_t seed);  // soft detuned-saw chord voice
Samples Pluck(float hz, float seconds, float brightness, std::uint32_t seed);  // plucked string
Samples Bass(float hz, float seconds);  // round, slightly growling bass
Samples Lead(float hz, float seconds);  // reedy square lead with vibrato
Samples Kick();
Samples Snare(std::uint32_t seed);
Samples Hat(bool open, std::uint32_t seed);

}  // namespace synth
