#pragma once
// Writes mono 16-bit PCM WAV files (with a triangular dither so quiet tails stay smooth).
#include <string>

#include "synth/dsp.h"

namespace synth {

bool WriteWav(const std::string& path, const Samples& samples);

}  // namespace synth
